#pragma once
// The lists of the enrolment dialogs: entries shown with their values as item data.

#include "enrolment/lesson_enrolment.h"

#include <optional>

class QComboBox;

namespace varto {

// Fills a list with the entries (their values as item data), behind an empty entry when asked;
// nothing is shown afterwards.
void choicesShow(QComboBox *list, const QList<EnrolmentChoice> &choices, bool emptyFirst);
// The value of the entry shown; nullopt for none (or the empty entry).
std::optional<Variant> choiceValue(const QComboBox *list);
// Shows the entry whose value is the given one (as text); nothing when no entry has it.
void valueShow(QComboBox *list, const Variant &value);

}  // namespace varto
