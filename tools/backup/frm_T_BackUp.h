#pragma once
// The folder back-up program's one window: the source folder, the target chooser (usable while
// no valid target is stored), the command to make a copy now and the command to quit. The window
// is hidden while the copy runs; one start makes at most one copy, and the program closes after it.

#include "tools/backup/backup.h"

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

namespace pakfold {

inline constexpr char kTargetPrompt[] = "Πατήστε εδώ για να επιλέξετε την θέση που θα γίνονται τα αντίγραφα";

class frm_T_BackUp : public QWidget {
public:
    explicit frm_T_BackUp(BackUpVars vars, QWidget *parent = nullptr);
    ~frm_T_BackUp() override;

    QLabel *Image1;
    QLabel *Image2;
    QLabel *lblSourceFolder;
    QPushButton *lblTargetFolder;  // the target chooser
    QFrame *FrameChoose;
    QPushButton *lblDoBackUp;
    QPushButton *lblQuit;
    QLabel *lblBackUpOnAction;

    void Form_Load();
    void lblTargetFolder_Click();
    void lblDoBackUp_Click();
    void lblQuit_Click();
    void Form_Unload();

    const BackUpVars &vars() const { return vars_; }
    // The result of the copy made (BackUpMake), when one was made.
    std::optional<int> backUpResult() const { return result_; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void targetSet(const QString &folder);

    BackUpVars vars_;
    QString target_;
    std::optional<int> result_;
    bool loaded_ = false;
    bool unloaded_ = false;
};

}  // namespace pakfold
