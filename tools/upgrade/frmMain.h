#pragma once
// The upgrade program's window: five pictures (opening, ready, working, cancelled, finished), the
// progress line Label1 and the two buttons that the run hides again at once. At the first
// showing it waits, shows the ready picture and runs by itself; when the run is over it shows the
// finished picture, waits and closes. The work is UpgradeRunAll (upgrade_run.h).

#include "tools/upgrade/upgrade_run.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace upgrade {

class frmMain : public QDialog {
public:
    explicit frmMain(const InstallationPaths &paths, const QString &modelsFolder, QWidget *parent = nullptr);

    QList<QLabel *> PicMain;
    QLabel *Label1 = nullptr;
    QPushButton *cmbStart = nullptr;
    QPushButton *cmbCancel = nullptr;

    void ShowPic(int iPicNo);
    void ShowButtons(bool bOnOf);
    void cmbStart_Click();
    void cmbCancel_Click();

    // True once a whole run ended; the program's exit code follows it.
    bool runWhole() const { return whole_; }
    // The waits of the opening and the end (3 s); tests shorten them.
    static void setWaitMs(int milliseconds);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    InstallationPaths paths_;
    QString models_;
    bool activated_ = false;
    bool whole_ = false;
};

// The picture of a role (0 opening, 1 ready, 2 working, 3 cancelled, 4 finished), drawn by the
// program.
QPixmap UpgradePicture(int role, const QSize &size);

}  // namespace upgrade
