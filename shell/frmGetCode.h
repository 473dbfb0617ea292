#pragma once
// The login window of the start-up: the operator types his access code (masked unless he asks to
// see it) and Enter or OK checks it (shell/login.h); Esc or Cancel ends the program. A refused code
// empties the box for a new try; from the third refusal in a row OK and Enter rest for the wait of
// AccessRetryDelaySeconds.

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace varto {

// Shows frmGetCode modally until a code is accepted (the operator is then in the working state);
// Cancel ends the program, after logging the computer's user off where the settings ask for it.
void LoginShow();

// Starts the wait after a refusal: `done` is to run once the seconds have passed. Tests replace
// it; returns the previous one (empty: a timer of the event loop).
using LoginDelayTimer = std::function<void(int seconds, std::function<void()> done)>;
LoginDelayTimer SetLoginDelayTimer(LoginDelayTimer timer);

class frmGetCode : public QDialog {
public:
    explicit frmGetCode(QWidget *parent = nullptr);

    QLabel *Label1;
    QLineEdit *Text1;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    // 0 (tag "Invisible"): shown while the code is readable; 1: while it is masked.
    QList<QLabel *> ImageVisible;

    // True once the operator cancelled: the program must end.
    bool Cancelled = false;
    // Refused codes in a row.
    int Refused = 0;

    void Form_Activate();
    void ImageVisible_Click(int Index);
    void Text1_KeyPress(int &KeyAscii);
    void cmdOK_Click();
    void cmdCancel_Click();

    // True while the code is shown masked.
    bool Masked() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void picturesSync();
    bool activated_ = false;
};

}  // namespace varto
