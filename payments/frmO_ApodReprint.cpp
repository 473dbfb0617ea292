/*
 * Searches the log of printed documents and prints a chosen one again through a frmG_InvShow
 * preview. The text boxes go through ReprintSearchQuery into DT_Receipts, whose rows DBGrid1
 * displays, and rowShow keeps the labels, the print button and the grid selection in step with the
 * source's current row. When a search finds no row, cmdRefresh_Click tries a text copy on disk,
 * previews it and closes the window. Form_Load must run before the first search because it binds
 * the data source to the branch database; showEvent keeps that order.
 */
#include "payments/frmO_ApodReprint.h"

#include "core/form_positions.h"
#include "core/messages_counters.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/files.h"
#include "lib/form_helpers.h"
#include "payments/apod_reprint.h"
#include "payments/document_grid_cells.h"
#include "payments/frmG_InvShow.h"
#include "platform/base/greek_format.h"
#include "platform/db/data_source.h"
#include "platform/ui/events.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"
#include "platform/ui/twips.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace varto {

using namespace platform::ui;
using platform::Variant;
using platform::db::DataSource;
using platform::db::DataTableModel;

namespace {

// kFields and kCaptions are matched by position, so a column added or moved in one needs the same
// change in the other: the fifth field, NAME, gets the fifth caption.
const QStringList kFields{QStringLiteral("AR_APOD"),          QStringLiteral("DATE"),
                          QStringLiteral("AMMOUNT"),          QStringLiteral("O_APODPRINTED.AGM"),
                          QStringLiteral("NAME"),             QStringLiteral("STATUS"),
                          QStringLiteral("O_APODPRINTED.ID"), QStringLiteral("O_APODPRINTED.Comments"),
                          QStringLiteral("MDInvoiceTypesDescription")};
const QStringList kCaptions{QStringLiteral("Αρ. Απόδειξης"), QStringLiteral("Ημερομηνία"), QStringLiteral("Ποσόν"),
                            QStringLiteral("ΑΓΜ"),           QStringLiteral("Ονοματεπώνυμο"), QStringLiteral("Κατάσταση"),
                            QStringLiteral("ID"),            QStringLiteral("Σχόλια"),     QStringLiteral("Περιγραφή")};

// Label text for a field of varying type: null and empty values give an empty string, dates are
// formatted and the rest use toString, so rowShow can pass times and plain text alike.
QString textOf(const Variant &v)
{
    if (v.isNull() || v.isEmpty())
        return QString();
    return v.isDate() ? platform::formatDateTime(v.toDateTime()) : v.toString();
}

}  // namespace

frmO_ApodReprint::frmO_ApodReprint(QWidget *parent) : QDialog(parent)
{
    FormBuilder b(this, "frmO_ApodReprint", QStringLiteral("Επανεκτύπωση απόδειξης"), 16995, 6600);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setStyleSheet(QStringLiteral("frmO_ApodReprint, QGroupBox { background: white; }"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    Frame1 = b.add<QGroupBox>("Frame1", QStringLiteral("Κριτήρια αναζήτησης"), {120, 60, 16700, 900});
    const char *captions[] = {"ΑΓΜ", "Αρ. απόδειξης", "Ημ. Έκδοσης"};
    for (int i = 0; i < 3; ++i) {
        // The pairs stand 4200 twips apart: for i = 2 the label starts at 8520 and the box at
        // 9960, ending at 12360, short of cmdRefresh at 12900.
        Label1.append(b.add<QLabel>("Label1", i, QString::fromUtf8(captions[i]), {120 + i * 4200, 380, 1400, 285}, Frame1));
        Text1.append(b.add<QLineEdit>("Text1", i, QString(), {1560 + i * 4200, 350, 2400, 315}, Frame1));
    }
    Text1[0]->setMaxLength(10);
    Text1[1]->setMaxLength(20);
    Text1[2]->setMaxLength(20);
    cmdRefresh = b.add<QPushButton>("cmdRefresh", QStringLiteral("Αναζήτηση"), {12900, 320, 1800, 400}, Frame1);

    DBGrid1 = b.add<QTableView>("DBGrid1", QString(), {120, 1080, 16700, 4300});
    // These have to be appended after the three captions, since rowShow addresses them as Label1[3
    // + i].
    for (int i = 3; i < 6; ++i)
        Label1.append(b.add<QLabel>("Label1", i, QString(), {120 + (i - 3) * 3600, 5480, 3500, 285}));
    cmdPrint = b.add<QPushButton>("cmdPrint", QStringLiteral("Εκτύπωση"), {12900, 5950, 1900, 450});
    cmdEnd = b.add<QPushButton>("cmdEnd", QStringLiteral("Έξοδος"), {14920, 5950, 1900, 450});
    // Enter in the boxes searches, so Enter is not taken by cmdEnd as the dialog's default.
    cmdEnd->setAutoDefault(false);
    cmdPrint->setAutoDefault(false);
    cmdRefresh->setAutoDefault(false);
    cmdPrint->setEnabled(false);
    b.enterEsc(nullptr, cmdEnd);

    DT_Receipts = new DataSource(this);
    DT_Receipts->setObjectName(QStringLiteral("DT_Receipts"));
    DT_Receipts->setReadOnly(true);
    DBGrid1->setModel(new DataTableModel(DT_Receipts, DBGrid1));
    DBGrid1->setItemDelegate(DocumentGridCellsCreate(
        DT_Receipts, {{QStringLiteral("AMMOUNT"), CellFormat::Amount}, {QStringLiteral("DATE"), CellFormat::Date}},
        DBGrid1));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();

    for (QLineEdit *box : Text1)
        onKeyPress(box, [this](int &KeyAscii) {
            if (KeyAscii == key::Return) {
                KeyAscii = 0;
                cmdRefresh_Click();
            }
        });
    connectHandler(cmdRefresh, &QPushButton::clicked, this, "cmdRefresh_Click", [this] { cmdRefresh_Click(); });
    connectHandler(cmdPrint, &QPushButton::clicked, this, "cmdPrint_Click", [this] { cmdPrint_Click(); });
    connectHandler(cmdEnd, &QPushButton::clicked, this, "cmdEnd_Click", [this] { cmdEnd_Click(); });
    connect(DT_Receipts, &DataSource::repositioned, this, [this] { rowShow(); });
    // Needs the selection model that setModel created above. Here the grid moves the source, while
    // rowShow moves the grid; each side compares rows first, so they don't keep triggering each
    // other. A click on row 3 with the source at row 0 sets the source to 3, and rowShow then
    // finds the grid already there.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (current.isValid() && current.row() != DT_Receipts->currentRow())
            DT_Receipts->setCurrentRow(current.row());
    });
    connect(DT_Receipts, &DataSource::reset, this, [this] { rowShow(); });
}

void frmO_ApodReprint::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!loaded_) {
        // Set before the handler runs, so a later show skips Form_Load and its empty query;
        // Form_Activate runs on each show event.
        loaded_ = true;
        runHandler(this, "Form_Load", [this] { Form_Load(); });
    }
    runHandler(this, "Form_Activate", [this] { Form_Activate(); });
}

void frmO_ApodReprint::Form_Load()
{
    FormPositionKeep(this, false);
    // The width goes back to the designed one whatever FormPositionKeep did, while the height
    // stays as it left it.
    resize(twipsToPixelsX(16995, this), height());
    FormDataControlsBind(this, State().BranchDBPath, true);
    // No rows until a search: the stored query with every criterion empty.
    ReprintCriteria none;
    // Relies on ReprintSearchQuery giving a query for empty criteria; cmdRefresh_Click handles the
    // case where it gives none.
    const BoundSql q = *ReprintSearchQuery(none);
    DT_Receipts->setRecordSource(q.sql);
    DT_Receipts->setParameters(q.params);
    DT_Receipts->refresh();
    GridColumnsShow(DBGrid1, DT_Receipts, kFields, kCaptions);
}

void frmO_ApodReprint::Form_Activate()
{
    // ApodReprintShow fills this box before exec, which is how a number from the caller gets
    // searched as soon as the window appears. An empty box leaves the grid as it is.
    if (!Text1[1]->text().isEmpty())
        cmdRefresh_Click();
}

void frmO_ApodReprint::rowShow()
{
    const int row = DT_Receipts->currentRow();
    // Both tests count: a row number left over from an earlier result means nothing once the
    // source has no rows.
    const bool any = row >= 0 && DT_Receipts->rowCount() > 0;
    cmdPrint->setEnabled(any);
    const char *fields[] = {"TimeCreated", "TimeLastPrinted", "USER"};
    for (int i = 0; i < 3; ++i)
        Label1[3 + i]->setText(any ? textOf(DT_Receipts->value(row, QString::fromLatin1(fields[i]))) : QString());
    if (any && DBGrid1->currentIndex().row() != row)
        DBGrid1->selectRow(row);
}

void frmO_ApodReprint::cmdRefresh_Click()
{
    ReprintCriteria c{Text1[0]->text(), Text1[1]->text(), Text1[2]->text()};
    const std::optional<BoundSql> q = ReprintSearchQuery(c);
    // ReprintSearchQuery may rewrite the criteria, so student number and date are shown back as it
    // used them, even when it returns no query. The document number stays as typed.
    Text1[0]->setText(c.studentNumber);
    Text1[2]->setText(c.date);
    // Without a query the source is not touched, so the rows of the previous search stay in the
    // grid.
    if (!q) {
        messageBox(GetMessage(221), Buttons::Ok, Icon::Information);
        return;
    }
    DT_Receipts->setRecordSource(q->sql);
    DT_Receipts->setParameters(q->params);
    DT_Receipts->refresh();
    GridColumnsShow(DBGrid1, DT_Receipts, kFields, kCaptions);
    // Called directly so that the labels and cmdPrint match the new result, also when it is empty,
    // without depending on which signals refresh sends.
    rowShow();
    if (DT_Receipts->rowCount() > 0)
        return;
    // Reached only when the log gave no row. If no copy is found either, the window stays open
    // with an empty grid and no message.
    const QString copy = ReprintTextCopyFind(State().InvoicesFolderPath, State().CurrentBranchID, Text1[1]->text());
    if (copy.isEmpty())
        return;
    const QString text = TextRead(copy);
    frmG_InvShow preview(this);
    preview.setDocumentText(text);
    preview.lblApodPrintedID->setText(QStringLiteral("-1"));  // not logged: the print leaves no record
    preview.cmdEnd->setEnabled(true);
    preview.exec();
    // The window may still be opening (the search of its activation): it closes once its own
    // loop runs.
    QTimer::singleShot(0, this, [this] { accept(); });
}

void frmO_ApodReprint::cmdPrint_Click()
{
    const int row = DT_Receipts->currentRow();
    if (row < 0)
        return;
    // ReprintRowText settles which of the two stored texts is previewed, the printed or the
    // created one.
    const QString text = ReprintRowText(DT_Receipts->value(row, QStringLiteral("TextPrinted")),
                                        DT_Receipts->value(row, QStringLiteral("TextCreated")));
    frmG_InvShow preview(this);
    preview.setDocumentText(text);
    // The row's own ID takes the place of the "-1" used for a text copy, tying the preview to its
    // log record. The window stays open afterwards, so another row can be printed.
    preview.lblApodPrintedID->setText(DT_Receipts->value(row, QStringLiteral("O_APODPRINTED.ID")).toString());
    preview.cmdEnd->setEnabled(true);
    preview.exec();
}

void frmO_ApodReprint::cmdEnd_Click()
{
    accept();
}

// accept() and reject() both end here, so the position is kept on either way out, before the base
// class hides the window.
void frmO_ApodReprint::done(int result)
{
    FormPositionKeep(this, true);
    QDialog::done(result);
}

void ApodReprintShow(QWidget *parent, const QString &documentNumber)
{
    frmO_ApodReprint reprint(parent);
    // Must come before exec, because Form_Activate reads the box while the window is being shown.
    reprint.Text1[1]->setText(documentNumber);
    reprint.exec();
}

}  // namespace varto
