/*
 * Wires an array of text boxes to shared handlers and hides the difference between one-line and
 * several-line boxes. The box's index in the array, captured at wiring time, tells the highlight
 * and key helpers which box they act for.
 */
#include "exams/exam_boxes.h"

#include "lib/form_helpers.h"
#include "platform/ui/events.h"
#include "platform/ui/handlers.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace varto {

using namespace platform::ui;

void ExamBoxesConnect(QWidget *form, const QList<QWidget *> &boxes, const std::function<void()> &changed)
{
    for (int i = 0; i < boxes.size(); ++i) {
        QWidget *box = boxes[i];
        onGotFocus(box, [boxes, i] { ControlFocusHighlight(boxes, i, true); });
        onLostFocus(box, [boxes, i] { ControlFocusHighlight(boxes, i, false); });
        // The helper's result replaces the key code through the reference, so the helper decides
        // which key the box goes on to handle.
        onKeyPress(box, [boxes, i](int &KeyAscii) { KeyAscii = KeyArrowsMoveInArray(boxes, i, KeyAscii, false); });
        onKeyDown(box, [boxes, i](int &KeyCode, int) { KeyCode = KeyArrowsMoveInArray(boxes, i, KeyCode, true); });
        if (auto *line = qobject_cast<QLineEdit *>(box))
            connectHandler(line, &QLineEdit::textChanged, form, "Text1_Change", changed);
        else if (auto *multi = qobject_cast<QPlainTextEdit *>(box))
            connectHandler(multi, &QPlainTextEdit::textChanged, form, "Text1_Change", changed);
    }
}

QString ExamBoxText(const QWidget *box)
{
    if (auto *multi = qobject_cast<const QPlainTextEdit *>(box))
        return multi->toPlainText();
    // The cast is unchecked: a box that is not a QPlainTextEdit has to be a QLineEdit.
    return static_cast<const QLineEdit *>(box)->text();
}

void ExamBoxSetText(QWidget *box, const QString &text)
{
    // Setting a different text emits textChanged, so on a connected box the `changed` callback
    // runs for program changes too.
    if (auto *multi = qobject_cast<QPlainTextEdit *>(box))
        multi->setPlainText(text);
    else
        static_cast<QLineEdit *>(box)->setText(text);
}

}  // namespace varto
