/*
 * Lets the operator pick one device from a list and keeps its name for the caller. The constructor
 * fills the list and marks a row; OK or a double click stores that row's device name and accepts.
 * Cancelling leaves the stored name empty.
 */
#include "tools/scanner/frmSource.h"

#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"

#include <QListWidget>
#include <QPushButton>

namespace scanvelo {

using namespace platform::ui;

frmSource::frmSource(const QList<platform::scan::Device> &devices, const QString &current, QWidget *parent)
    : QDialog(parent)
{
    FormBuilder b(this, "frmSource", QStringLiteral("Επιλογή σαρωτή"), 6000, 3600);
    setFixedSize(size());
    lstSources = b.add<QListWidget>("lstSources", QString(), {120, 120, 5760, 2640});
    cmdOK = b.add<QPushButton>("cmdOK", QStringLiteral("OK"), {3000, 2940, 1320, 420});
    cmdCancel = b.add<QPushButton>("cmdCancel", QStringLiteral("Άκυρο"), {4560, 2940, 1320, 420});
    b.enterEsc(cmdOK, cmdCancel);
    for (const platform::scan::Device &d : devices) {
        // Simplifying removes the stray spaces an empty vendor or model would leave.
        const QString label = QStringLiteral("%1 %2 (%3)").arg(d.vendor, d.model, d.name).simplified();
        auto *item = new QListWidgetItem(label, lstSources);
        // The label is for reading; the bare name is what the caller gets back.
        item->setData(Qt::UserRole, d.name);
        // Without a current device the first row is marked: the new item is already counted.
        if (d.name == current || (current.isEmpty() && lstSources->count() == 1))
            lstSources->setCurrentItem(item);
    }
    connectHandler(cmdOK, &QPushButton::clicked, this, "cmdOK_Click", [this] { cmdOK_Click(); });
    connectHandler(cmdCancel, &QPushButton::clicked, this, "cmdCancel_Click", [this] { reject(); });
    connectHandler(lstSources, &QListWidget::itemDoubleClicked, this, "lstSources_DblClick", [this] { cmdOK_Click(); });
}

void frmSource::cmdOK_Click()
{
    const QListWidgetItem *item = lstSources->currentItem();
    // With nothing selected the dialog stays open.
    if (!item)
        return;
    chosen_ = item->data(Qt::UserRole).toString();
    accept();
}

}  // namespace scanvelo
