#include "enrolment/choice_lists.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace varto {

namespace {

QString textOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

}  // namespace

// Fills a list with the entries (their values as item data), behind an empty entry when asked.
void choicesShow(QComboBox *list, const QList<EnrolmentChoice> &choices, bool emptyFirst)
{
    const QSignalBlocker quiet(list);
    list->clear();
    if (emptyFirst)
        list->addItem(QString());
    for (const EnrolmentChoice &c : choices)
        list->addItem(c.text, c.value.toQVariant());
    list->setCurrentIndex(-1);
}

// The value of the entry shown; nullopt for none (or the empty entry).
std::optional<Variant> choiceValue(const QComboBox *list)
{
    const QVariant v = list->currentIndex() < 0 ? QVariant() : list->currentData();
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return Variant::fromQVariant(v);
}

// Shows the entry whose value is the given one (as text); nothing when no entry has it.
void valueShow(QComboBox *list, const Variant &value)
{
    int at = -1;
    const QString wanted = textOf(value).trimmed();
    for (int i = 0; i < list->count() && !wanted.isEmpty(); ++i)
        if (list->itemData(i).isValid() && Variant::fromQVariant(list->itemData(i)).toString().trimmed() == wanted)
            at = i;
    list->setCurrentIndex(at);
}

}  // namespace varto
