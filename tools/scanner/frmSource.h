#pragma once
// The choice of the scanner that later scans use: the devices SANE lists, the current one marked.

#include "platform/scan/scanner.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace scanvelo {

class frmSource final : public QDialog {
public:
    frmSource(const QList<platform::scan::Device> &devices, const QString &current, QWidget *parent = nullptr);

    QListWidget *lstSources = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    // The device chosen, "" when the operator cancelled or chose none.
    QString chosen() const { return chosen_; }

private:
    void cmdOK_Click();

    QString chosen_;
};

}  // namespace scanvelo
