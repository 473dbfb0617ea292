/*
 * Lets the operator pick the data folder from a list read before the window is shown. Form_Load
 * fills two lists in step, the visible names and the hidden folders, and a double click copies the
 * folder at the chosen index into the working state. Closing by choice or by cancel goes through
 * done, which puts the mouse pointer back. DataFolderChoose drives the sequence and ends the
 * program unless the dialog was accepted.
 */
#include "shell/frmT_DBPath.h"

#include "core/working_state.h"
#include "lib/fatal_error.h"
#include "lib/form_helpers.h"
#include "platform/os/files.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"
#include "shell/data_folder_list.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

namespace varto {

using platform::ui::connectHandler;

QString DataFolderChoose()
{
    frmT_DBPath form;
    form.Form_Load();
    // Form_Load may already have cancelled for want of a usable folder; exec would show the
    // rejected dialog all the same.
    if (!form.Cancelled)
        form.exec();
    if (form.Cancelled || form.result() != QDialog::Accepted)
        ProgramEndNow(QStringLiteral("frmT_DBPath: no data folder chosen"), 0);
    return State().DataFolderPath;
}

frmT_DBPath::frmT_DBPath(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    platform::ui::FormBuilder b(this, "frmT_DBPath", QStringLiteral("Επιλογή Βάσης δεδομένων"), 6000, 3660);
    // Without a frame of its own the window shows its edge this way.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("QDialog#frmT_DBPath { border: 2px outset palette(mid); }"));
    Label1 = b.add<QLabel>("Label1",
                           QStringLiteral("Παρακαλώ επιλέξτε περιοχή εργασίας (διπλό \"κλικ\")"),
                           {150, 150, 5700, 300});
    QFont heading = Label1->font();
    heading.setBold(true);
    Label1->setFont(heading);
    List1 = b.add<QListWidget>("List1", QString(), {150, 540, 5700, 2370});
    List2 = b.add<QListWidget>("List2", QString(), {150, 540, 5700, 2370});
    List2->setVisible(false);
    cmdCancel = b.add<QPushButton>("cmdCancel", QStringLiteral("Άκυρο"), {4530, 3060, 1320, 420});
    cmdCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    // Enter presses nothing: only a double click chooses.
    b.enterEsc(nullptr, cmdCancel);

    connectHandler(List1, &QListWidget::itemDoubleClicked, this, "List1_DblClick", [this] { List1_DblClick(); });
    connectHandler(cmdCancel, &QPushButton::clicked, this, "cmdCancel_Click", [this] { cmdCancel_Click(); });
}

frmT_DBPath::~frmT_DBPath()
{
    Form_Unload();
}

void frmT_DBPath::Form_Load()
{
    previousPointer_ = MousePointerSet(platform::ui::kPointerDefault);
    loaded_ = true;
    FormCenter(this, true, true);
    // An unusable line is reported and enters neither list, so the indexes stay equal: with the
    // second of three lines unusable, row 1 holds the third line's name and folder in both.
    for (const DataFolderLine &line : DataFoldersListRead(State().DataFoldersListPath)) {
        if (line.kind != DataFolderLine::Kind::Usable) {
            platform::ui::messageBox(DataFolderLineMessage(line));
            continue;
        }
        List1->addItem(line.name);
        List2->addItem(platform::os::nativePath(line.folder));
    }
    if (List1->count() == 0) {
        platform::ui::messageBox(QString::fromUtf8(kNoUsableDataFolderMessage));
        cmdCancel_Click();
        return;
    }
    List1->setCurrentRow(0);
}

void frmT_DBPath::List1_DblClick()
{
    const int row = List1->currentRow();
    if (row < 0 || row >= List2->count())
        return;
    // The folder was tested when the list was read; it is not tested again.
    State().DataFolderPath = List2->item(row)->text();
    accept();
}

void frmT_DBPath::cmdCancel_Click()
{
    // The program ends as soon as the window is gone (DataFolderChoose).
    Cancelled = true;
    reject();
}

void frmT_DBPath::Form_Unload()
{
    // Both done and the destructor come here; the flag lets the pointer be restored once, and not
    // at all if Form_Load never ran.
    if (!loaded_)
        return;
    loaded_ = false;
    MousePointerSet(previousPointer_);
}

// QDialog's accept and reject both end in this virtual method, so the pointer is restored
// whichever way the window closes.
void frmT_DBPath::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

}  // namespace varto
