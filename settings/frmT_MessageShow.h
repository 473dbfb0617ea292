#pragma once
// A small note that appears at the mouse pointer and goes away by itself after its display time,
// or at once when it is clicked. MessageTipShow makes a new one for every note.

#include <QWidget>

class QLabel;
class QTimer;

namespace varto {

class frmT_MessageShow : public QWidget {
public:
    explicit frmT_MessageShow(QWidget *parent = nullptr);

    QLabel *Label1;
    QTimer *Timer1;

    // Shows the text at the pointer, kept whole on the pointer's screen, for the given seconds;
    // a height or width (twips) of 0 keeps the window's own.
    void Show(const QString &text, double seconds, double heightTwips, double widthTwips);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

}  // namespace varto
