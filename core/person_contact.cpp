/*
 * Carries out the telephone label's clicks and adds SMS recipients. Mouse moves reach a window's
 * handler through an event filter on the control. PhoneLabelPointerSet records on the label
 * whether a number lies under the pointer, and PhoneLabelDial acts on that record, so it has to be
 * kept current by the moves before a release is handled. Label property and settings are the state
 * these steps share.
 */
#include "core/person_contact.h"

#include "core/message_tip.h"
#include "core/messages_counters.h"
#include "core/settings.h"
#include "core/sms_email.h"
#include "lib/text_utils.h"
#include "lib/form_helpers.h"
#include "lib/windows_processes.h"
#include "platform/ui/prompts.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace varto {

using namespace platform::ui;
using platform::Variant;

namespace {

class MouseMoves : public QObject {
public:
    // The control is the filter's parent, so the filter and its handler live exactly as long as
    // the control and nobody deletes them by hand.
    MouseMoves(QWidget *control, std::function<void(int, int, QPointF)> handler)
        : QObject(control), handler_(std::move(handler))
    {
        // Without tracking, Qt sends a widget mouse moves only while a button is held, and plain
        // hovering would go unnoticed.
        control->setMouseTracking(true);
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove) {
            const auto *m = static_cast<QMouseEvent *>(event);
            int button = 0;
            // buttons() gives what is held during the move; button() is empty for move events.
            // Left and right together give 1 | 2 = 3.
            if (m->buttons() & Qt::LeftButton)
                button |= 1;
            if (m->buttons() & Qt::RightButton)
                button |= 2;
            int shift = 0;
            if (m->modifiers() & Qt::ShiftModifier)
                shift |= 1;
            if (m->modifiers() & Qt::ControlModifier)
                shift |= 2;
            handler_(button, shift, m->position());
        }
        // The base class answers false, so the control still handles the move itself.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int, int, QPointF)> handler_;
};

// A text setting; "" when it is missing.
QString settingText(const char *name)
{
    const Variant v = NullToDefault(SettingGet(QString::fromLatin1(name)));
    const QString text = v.isString() || v.isNumeric() ? v.toString() : QString();
    // The error mark becomes "", so it cannot end up in the number proposed for dialling.
    return text == QLatin1String("%ERROR%") ? QString() : text;
}

}  // namespace

void MouseMovesWatch(QWidget *control, std::function<void(int button, int shift, QPointF pos)> handler)
{
    new MouseMoves(control, std::move(handler));
}

void PhoneLabelPointerSet(QWidget *form, QLabel *label, double x)
{
    const bool overNumber = !LabelFitAmount(form, label, x, QString()).isEmpty();
    label->setProperty(kPointerProperty, overNumber ? kPhonePointer : 0);
    if (overNumber)
        label->setCursor(Qt::PointingHandCursor);
    else
        label->unsetCursor();
}

void PhoneLabelDial(QWidget *form, QLabel *label, double x, const QString &calledParty)
{
    if (label->property(kPointerProperty).toInt() != kPhonePointer)
        return;
    const QString number = LabelFitAmount(form, label, x, settingText("DialPrefix"));
    const QString answer = inputBox(GetMessage(156), programTitle(), number);
    // An empty answer, cleared by the operator, dials nothing.
    if (answer.isEmpty())
        return;
    QString program = settingText("PrName");
    PhoneDial(answer, calledParty.left(40), program);
}

bool SmsRecipientAdd(const QString &phone, const QString &name, const QString &role, const QString &query)
{
    if (phone.isEmpty()) {
        messageBox(QStringLiteral("Το πεδίο 'Τηλέφωνο για SMS' είναι κενό"));
        return false;
    }
    QString p = phone, n = name;
    const bool added = SMSQueueAdd(p, n, role, query);
    MessageTipShow(GetMessage(added ? 228 : 229));
    return added;
}

}  // namespace varto
