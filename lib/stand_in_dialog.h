#pragma once
// The least form of a dialog whose own work arrives in a later version: its name and caption, the
// lines that say what it was opened on, a line saying what is missing and one button that closes
// it (Enter and Esc). A form built on it keeps its public members, so that its callers need no
// change when the full form replaces it.

#include <QString>
#include <QStringList>

class QDialog;
class QLabel;
class QPushButton;

namespace varto {

struct StandInControls {
    QLabel *lblInfo = nullptr;  // what the dialog was opened on, one line each
    QLabel *lblMissing = nullptr;
    QPushButton *cmdClose = nullptr;
};

StandInControls StandInDialogBuild(QDialog *dialog, const char *name, const QString &caption, const QStringList &lines,
                                   const QString &missingText);

}  // namespace varto
