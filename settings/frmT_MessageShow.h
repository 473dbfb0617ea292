#pragma once
// The message tip's window: borderless, without a taskbar entry, light grey, with a white frame
// Shape1 and on it the read-only text txt. It closes itself when its timer Timer1 fires and when
// it or its text is clicked. MessageTipShow (core/message_tip.h) makes a new one for every tip,
// sizes, places and times it.

#include <QWidget>

class QFrame;
class QPlainTextEdit;
class QTimer;

namespace varto {

class frmT_MessageShow : public QWidget {
public:
    // A parent only lends the tip its place among the windows (over a modal window); the tip is
    // always a window of its own.
    explicit frmT_MessageShow(QWidget *parent = nullptr);

    QFrame *Shape1;
    QPlainTextEdit *txt;
    QTimer *Timer1;

    void Form_Resize();
    void Form_Click();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

}  // namespace varto
