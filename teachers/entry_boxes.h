#pragma once
// What the teachers' record dialogs share of their controls: a text box array that highlights the
// focused box and moves with Enter and the arrow keys, amount boxes that show "#,#.00" aligned
// right and "#.00" aligned left while they have the focus, label colours and the lists filled with
// ListChoice entries.

#include "teachers/teacher_lessons.h"

#include <QColor>
#include <QList>
#include <QSet>

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QWidget;

namespace varto {

// Highlights the focused box of the array (ControlFocusHighlight) and lets Enter, Up and Down move
// within it (KeyArrowsMoveInArray). The boxes at the positions in amounts are amount boxes.
void EntryArrayConnect(const QList<QLineEdit *> &boxes, const QSet<int> &amounts = {});
// An amount box shown as it is when left: "#,#.00", aligned right.
void AmountBoxShow(QLineEdit *box, bool focused);

// The text colour of a label or box.
void ForeColourSet(QWidget *w, const QColor &colour);

// The labels of an entry check: every one in the button-text colour of the form, those whose
// captions fail red.
void LabelsMarkFailing(const QList<QLabel *> &labels, const QStringList &failing);

// Fills a list with the entries (their ids as item data), behind an empty entry when emptyFirst.
void ChoicesFill(QComboBox *list, const QList<ListChoice> &choices, bool emptyFirst);
// The id of the list's chosen entry, nullopt when the list shows none (or its empty entry).
std::optional<qint32> ChoiceId(const QComboBox *list);
// Shows the entry of that id (the empty entry, or nothing, when no entry has it).
void ChoiceShow(QComboBox *list, const Variant &id);

// After a buffered save: true when the row was saved; otherwise the message of what kept it, the
// dialog staying open for a row changed meanwhile and closing for a row gone.
bool SaveOutcomeShow(QDialog *dialog, TeacherSaveResult result, long changedMeanwhile, long gone);
// Closes the dialog once the handler under way has returned (so also from its opening work).
void DialogCloseLater(QDialog *dialog);

}  // namespace varto
