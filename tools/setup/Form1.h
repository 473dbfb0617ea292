#pragma once
// The set-up program's one window: a borderless, centred window without a taskbar entry. Load
// (before it shows) reads the options file, sets the options and makes running main programs
// quit; the first show finds the installation; the start picture runs the checks, the back-up,
// the copy, the final message and the start of the main program; the close picture ends the
// program. Enter presses the start picture and Esc the close picture while they show.

#include "tools/setup/setup_checks.h"
#include "tools/setup/setup_copy.h"

#include <QList>
#include <QWidget>
#include <optional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;

namespace novamo {

class Form1 : public QWidget {
public:
    // The medium folder holds the options file and the update folders (the program's own folder).
    explicit Form1(const QString &mediumFolder, QWidget *parent = nullptr);
    ~Form1() override;

    QLabel *Label1;  // the title band, by which the window is dragged
    QLabel *Image2;  // the information picture
    QList<QLabel *> Label2;
    QList<QRadioButton *> opt1;  // 0 central or only computer, 1 terminal
    QCheckBox *chkToNovamo;
    QCheckBox *chkAdd;
    QCheckBox *chkClassChange;
    QPlainTextEdit *txtProches;
    QList<QLabel *> imgGo;  // 0 start, 1 close
    QList<QLabel *> imgNormal;
    QList<QLabel *> imgFocused;
    QLabel *lblMessage;

    // Before the window shows; false when the program ends at once (its message shown).
    bool Form_Load();
    void Form_Activate();
    void imgGo_Click(int index);
    void opt1_Click();
    void Image2_Click();
    void LogLine(const QString &line);

    // Public state of the window, read by the copy steps.
    QString sVartoDBPathFolder;
    bool bVartoDBIsElseWhere = false;
    bool bPastVersion6 = false;

    const QString &installRecord() const { return sInstallRecord_; }
    const QString &installFolder() const { return sInstallFolder_; }
    // The exit code once the program has ended (the window is then closed); nothing while it runs.
    std::optional<int> endCode() const { return endCode_; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void programEnd(int code);
    void buttonsNormal();
    void picturesShow(bool visible);
    bool runChecks();
    void run();
    void mainProgramStart();

    QString mediumFolder_;
    QString sInstallRecord_;
    QString sInstallFolder_;
    int buttonState_ = 1;
    bool activated_ = false;
    std::optional<int> endCode_;
};

}  // namespace novamo
