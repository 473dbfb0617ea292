#pragma once
// The text boxes of the exam windows, one array (remarks, the syllabus of several lines, grades
// and rank): the box with the focus highlighted, Enter and the arrows moving through the array.

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace varto {

// Wires every box of the array; `changed` runs (as the form's handler "Text1_Change") after each
// change of a box's text.
void ExamBoxesConnect(QWidget *form, const QList<QWidget *> &boxes, const std::function<void()> &changed);

// The text of a one-line or several-line box, and setting it.
QString ExamBoxText(const QWidget *box);
void ExamBoxSetText(QWidget *box, const QString &text);

}  // namespace varto
