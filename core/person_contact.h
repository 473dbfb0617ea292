#pragma once
// Reaching a student or a teacher from their windows: a telephone label whose numbers are dialled
// with a click, and the person's SMS phone put into the operator's SMS recipients.

#include <QPointF>
#include <QString>
#include <functional>

class QLabel;
class QWidget;

namespace varto {

// The telephone label's own pointer, shown over a dialable character; 0 is the normal arrow. The
// label keeps the pointer it shows in this property.
inline constexpr int kPhonePointer = 99;
inline constexpr char kPointerProperty[] = "MousePointer";

// Hands every mouse move over the control (button 1 left + 2 right, shift 1 Shift + 2 Ctrl, the
// position in pixels) to the handler.
void MouseMovesWatch(QWidget *control, std::function<void(int button, int shift, QPointF pos)> handler);

// The pointer over the telephone label at x pixels: its own pointer over a character of
// "0123456789,-" of the caption, the arrow elsewhere and beyond the text.
void PhoneLabelPointerSet(QWidget *form, QLabel *label, double x);

// A release at x over the telephone label while it shows its own pointer: proposes the setting
// DialPrefix and the run of dialable characters under x in an input box (message 156) and dials
// a non-empty answer for the called party (cut to 40 characters) and the application name of the
// setting PrName. Nothing while the label shows the arrow.
void PhoneLabelDial(QWidget *form, QLabel *label, double x, const QString &calledParty);

// Puts the person's SMS phone into the operator's SMS recipients with the query that reads it
// again: an empty phone gives its message and adds nothing; otherwise a tip of 3 seconds says
// whether it was added (228) or is there already (229). True when a row was added.
bool SmsRecipientAdd(const QString &phone, const QString &name, const QString &role, const QString &query);

}  // namespace varto
