/*
 * Sets up a form and its controls from measures in twips and routes Enter and Esc to buttons. Each
 * add() of the header creates a widget and hands it to place(), which remembers the last tab stop,
 * so the order of the calls becomes the tab chain. enterEsc() needs buttons that already exist and
 * leaves a key filter on the form that works on without the builder.
 */
#include "platform/ui/form_builder.h"

#include "platform/ui/controls.h"
#include "platform/ui/twips.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace platform::ui {

namespace {

// Enter and Esc that no control took reach the form (text boxes and lists pass them on), where
// they press the form's buttons; a dialog's own handling would close it without the handlers of
// its buttons.
class EnterEscKeys final : public QObject {
public:
    EnterEscKeys(QWidget *form, QPushButton *enter, QPushButton *escape)
        : QObject(form), form_(form), enter_(enter), escape_(escape)
    {
        form->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != form_ || event->type() != QEvent::KeyPress)
            return false;
        const auto *k = static_cast<QKeyEvent *>(event);
        // Enter on the numeric keypad carries KeypadModifier, so that one is let through;
        // Ctrl+Enter or Shift+Esc is left to the form.
        if (k->modifiers() & ~Qt::KeypadModifier)
            return false;
        QPushButton *button = nullptr;
        if (k->key() == Qt::Key_Escape) {
            button = escape_;
        } else if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // A button with auto-default off, as enterEsc() leaves the escape button, ignores
            // Enter itself, so the key arrives here and must press that focused button rather than
            // the enter button.
            button = qobject_cast<QPushButton *>(form_->focusWidget());
            if (!button)
                button = enter_;
        }
        // A button that is gone (QPointer is then null), disabled or hidden is not pressed, and
        // the key goes on to the form's own handling.
        if (!button || !button->isEnabled() || !button->isVisible())
            return false;
        // No member is touched after click(), because the handlers it runs may close the form.
        button->click();
        return true;
    }

private:
    QWidget *form_;
    QPointer<QPushButton> enter_;
    QPointer<QPushButton> escape_;
};

}  // namespace

FormBuilder::FormBuilder(QWidget *form, const char *name, const QString &caption, int widthTwips, int heightTwips)
    : form_(form)
{
    form->setObjectName(QLatin1String(name));
    form->setWindowTitle(caption);
    form->resize(twipsToPixelsX(widthTwips, form), twipsToPixelsY(heightTwips, form));
}

void FormBuilder::place(QWidget *control, const char *name, int index, const QString &caption, const QRect &twips)
{
    control->setObjectName(QLatin1String(name));
    // The add() without an index passes -1, which leaves the control without one.
    if (index >= 0)
        setControlIndex(control, index);
    if (!caption.isEmpty()) {
        if (auto *frame = qobject_cast<QGroupBox *>(control))
            frame->setTitle(caption);
        else
            setControlText(control, caption);
    }
    control->setGeometry(twipsToPixels(twips, form_));
    // With a label, a text box and a button added in turn, the label is skipped and the single
    // link made is text box to button.
    if (control->focusPolicy() & Qt::TabFocus) {
        if (lastInTab_)
            QWidget::setTabOrder(lastInTab_, control);
        lastInTab_ = control;
    }
}

void FormBuilder::enterEsc(QPushButton *enter, QPushButton *escape)
{
    // In a dialog an auto-default button becomes the default when it gets the focus; with that
    // off, moving to the escape button does not take the default role from the enter button.
    for (QPushButton *b : {enter, escape})
        if (b)
            b->setAutoDefault(false);
    if (enter)
        enter->setDefault(true);
    // The form is the filter's parent and deletes it.
    new EnterEscKeys(form_, enter, escape);
}

}  // namespace platform::ui
