/*
 * Lists register lines in a grid and prints what the grid holds. The first show event applies
 * fonts and fills the printer list, then sets the header row and draws the first list. After that,
 * a change of choice and the print button both end in RegisterListRefresh, which empties the grid
 * below its header, asks RegisterLinesList for lines and fills them in from row 1. When printing,
 * RegisterBookPrint reads those lines back through GridLines, so the grid must be filled first.
 * The click handlers keep chkToday and TodayOnlyCaption in step with the chosen option.
 */
#include "books/frmR_TaxBook.h"

#include "books/books.h"
#include "books/tax_book.h"
#include "books/tax_book_print.h"
#include "core/form_positions.h"
#include "core/messages_counters.h"
#include "core/settings.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "lib/printers.h"
#include "lib/text_utils.h"
#include "platform/os/clock.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

namespace varto {

using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::connectHandler;
using platform::ui::Icon;
using platform::ui::messageBox;
using platform::ui::runHandler;

namespace {

QString settingText(const char *name)
{
    // A null setting is replaced by NullToDefault's value and an error value becomes an empty
    // string, so the header and the last-printing text can be built without a check at the call.
    const Variant v = NullToDefault(SettingGet(QString::fromLatin1(name)));
    return IsErrorValue(v) ? QString() : v.toString();
}

}  // namespace

QWidget *frmR_TaxBookCreate(QWidget *parent)
{
    return new frmR_TaxBook(parent);
}

frmR_TaxBook::frmR_TaxBook(QWidget *parent) : QDialog(parent)
{
    platform::ui::FormBuilder b(this, "frmR_TaxBook", QStringLiteral("Μητρώο σπουδαστών"), 13800, 8400);
    // The lists get their full length first because controls are stored by index and not created
    // in index order: Label1[2] comes before Label1[1]. Frame1[1] stays null, so a loop over
    // Frame1 has to test for it.
    Frame1 = {nullptr, nullptr, nullptr};
    Option1 = {nullptr, nullptr};
    Label1 = {nullptr, nullptr, nullptr};

    Label1[0] = b.add<QLabel>("Label1", 0, QString(), {120, 60, 13560, 285});
    Label1[0]->setAlignment(Qt::AlignCenter);
    HFG = b.add<QTableWidget>("HFG", QString(), {120, 420, 13560, 5900});
    HFG->setColumnCount(1);
    HFG->setRowCount(1);
    HFG->horizontalHeader()->hide();
    HFG->verticalHeader()->hide();
    HFG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    HFG->setSelectionBehavior(QAbstractItemView::SelectRows);
    HFG->setSelectionMode(QAbstractItemView::SingleSelection);
    HFG->setWordWrap(false);
    HFG->setShowGrid(false);
    HFG->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    Frame1[2] = b.add<QGroupBox>("Frame1", 2, QStringLiteral("Επιλογή φύλλων μητρώου"), {120, 6420, 5400, 1380});
    Option1[0] = b.add<QRadioButton>("Option1", 0, QStringLiteral("Τυπωμένα"), {150, 300, 2400, 285}, Frame1[2]);
    Option1[1] = b.add<QRadioButton>("Option1", 1, QStringLiteral("Για εκτύπωση"), {2700, 300, 2500, 285}, Frame1[2]);
    chkToday = b.add<QCheckBox>("chkToday", QStringLiteral("Μόνο αυτοί που γράφτηκαν σήμερα "), {150, 750, 5100, 285}, Frame1[2]);

    Frame1[0] = b.add<QGroupBox>("Frame1", 0, QStringLiteral("Γραμματοσειρά - Εκτυπωτής"), {5640, 6420, 5200, 1380});
    cmdFont = b.add<QPushButton>("cmdFont", QStringLiteral("Aa"), {150, 300, 600, 450}, Frame1[0]);
    cmdFont->setToolTip(QStringLiteral("Γραμματοσειρά"));
    Label1[2] = b.add<QLabel>("Label1", 2, QString(), {840, 300, 3000, 285}, Frame1[0]);
    Label1[1] = b.add<QLabel>("Label1", 1, QString(), {3900, 300, 1100, 285}, Frame1[0]);
    Combo1 = b.add<QComboBox>("Combo1", QString(), {150, 850, 3700, 315}, Frame1[0]);
    chkPaper = b.add<QPushButton>("chkPaper", QString(), {3960, 800, 1100, 420}, Frame1[0]);
    chkPaper->setCheckable(true);

    cmdPrint = b.add<QPushButton>("cmdPrint", QStringLiteral("Εκτύπωση"), {10980, 6500, 1300, 600});
    cmdExit = b.add<QPushButton>("cmdExit", QStringLiteral("Έξοδος"), {12380, 6500, 1300, 600});
    b.enterEsc(cmdExit, cmdExit);

    // This runs before the handlers are connected, and clicked is not emitted by setChecked, so no
    // list is read here; Form_Activate reads the first one. chkToday starts disabled to match
    // option 0, the same state Option1_Click(0) would leave.
    Option1[0]->setChecked(true);
    chkToday->setEnabled(false);

    // Printing goes through the refresh and not straight to RegisterBookPrint, so the lines are
    // read afresh just before they are printed.
    connectHandler(cmdPrint, &QPushButton::clicked, this, "cmdPrint_Click", [this] { RegisterListRefresh(true); });
    connectHandler(cmdExit, &QPushButton::clicked, this, "cmdExit_Click", [this] { close(); });
    connectHandler(cmdFont, &QPushButton::clicked, this, "cmdFont_Click", [this] { cmdFont_Click(); });
    connectHandler(chkPaper, &QPushButton::toggled, this, "chkPaper_Click", [this](bool) { paperShow(); });
    for (int i = 0; i < Option1.size(); ++i)
        connectHandler(Option1[i], &QRadioButton::clicked, this, "Option1_Click", [this, i] { Option1_Click(i); });
    connectHandler(chkToday, &QCheckBox::clicked, this, "chkToday_Click", [this] { chkToday_Click(); });
    connectHandler(HFG, &QTableWidget::cellClicked, this, "HFG_Click", [this](int, int) { HFG_Click(); });
}

frmR_TaxBook::~frmR_TaxBook() = default;

void frmR_TaxBook::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Show events can come more than once, so two flags let each step run a single time. Each flag
    // is set before its handler starts, so a show event that arrives while the handler is running
    // cannot start it again. Form_Load must come first: Form_Activate measures the grid's font.
    if (!loaded_) {
        loaded_ = true;
        runHandler(this, QStringLiteral("Form_Load"), [this] { Form_Load(); });
    }
    if (!activated_) {
        activated_ = true;
        runHandler(this, QStringLiteral("Form_Activate"), [this] { Form_Activate(); });
    }
}

void frmR_TaxBook::Form_Load()
{
    QString common;
    FormApplyFonts(this, common);
    fontLabelsShow();
    QString none;
    PrintersFillCombo(none, Combo1);
    chkPaper->setChecked(true);
    paperShow();
    MousePointerSet(platform::ui::kPointerDefault);
}

void frmR_TaxBook::Form_Activate()
{
    // The column takes the larger of the visible width and 130 digits. With digits 7 pixels wide
    // that is 910: a 900-pixel view scrolls sideways, a 1000-pixel view is filled to its edge.
    HFG->setColumnWidth(0, std::max(HFG->viewport()->width(), HFG->fontMetrics().horizontalAdvance(QString(130, QLatin1Char('0')))));
    HFG->setItem(0, 0, new QTableWidgetItem(settingText("TaxBookHeader")));
    Label1[0]->setText(GetMessage(81, {settingText("TaxBookLastUpdate")}));
    // The date is appended to the caption already there, so a second run of this method would add
    // it twice.
    chkToday->setText(chkToday->text() + QLatin1Char(' ') +
                      QLocale(QLocale::Greek, QLocale::Greece).toString(platform::os::now().date(), QLocale::LongFormat));
    RegisterListRefresh(false);
}

void frmR_TaxBook::fontLabelsShow()
{
    const QFont f = HFG->font();
    Label1[2]->setText(f.family());
    // Label1[2] takes just bold and italic from the grid's font and keeps its own family and size.
    // A font set in pixels has a pointSizeF of -1, so the size label then shows the pixel size: 9
    // points gives "9", 12 pixels gives "12".
    QFont shown = Label1[2]->font();
    shown.setBold(f.bold());
    shown.setItalic(f.italic());
    Label1[2]->setFont(shown);
    Label1[1]->setText(QString::number(f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize()));
}

void frmR_TaxBook::paperShow()
{
    chkPaper->setText(chkPaper->isChecked() ? QStringLiteral("▭ Οριζ.") : QStringLiteral("▯ Κατ."));
    chkPaper->setToolTip(chkPaper->isChecked() ? QStringLiteral("Οριζόντια σελίδα") : QStringLiteral("Κατακόρυφη σελίδα"));
}

QStringList frmR_TaxBook::GridLines() const
{
    QStringList lines;
    // Starts at row 1 to leave out the header. A row without an item still gives an empty string,
    // so 4 grid rows give 3 lines and positions are kept.
    for (int r = 1; r < HFG->rowCount(); ++r)
        lines << (HFG->item(r, 0) ? HFG->item(r, 0)->text() : QString());
    return lines;
}

void frmR_TaxBook::RegisterListClear()
{
    platform::ui::PointerScope wait;
    // Shrinking to one row deletes the items below it, which the table owns; the header in row 0
    // survives.
    HFG->setRowCount(1);
}

void frmR_TaxBook::RegisterListRefresh(bool print)
{
    RegisterListClear();
    const bool printed = Option1[0]->isChecked();
    // Confirmation is asked just for printing lines of option 1. Printing again what option 0
    // lists goes on without a question.
    if (print && !printed &&
        messageBox(GetMessage(78), Buttons::YesNo, Icon::Exclamation, GetMessage(77), 2) != Answer::Yes)
        return;
    MousePointerSet(platform::ui::kPointerHourglass);
    // Printing under option 1 sends {false, today, true}; under option 0 it sends {true, false,
    // false}. chkToday keeps its tick while disabled, so isEnabled is tested too, or an old tick
    // would narrow the list of option 0.
    const RegisterListResult r = RegisterLinesList({printed, chkToday->isChecked() && chkToday->isEnabled(), print && !printed});
    if (r.status != RegisterListStatus::Listed) {
        // The pointer is restored before the message, which waits for the user. The grid holds its
        // header alone at this point, so cmdPrint ends up disabled.
        MousePointerSet(platform::ui::kPointerDefault);
        messageBox(RegisterListFailureText(r), Buttons::Ok, Icon::Exclamation);
        cmdPrint->setEnabled(HFG->rowCount() > 1);
        return;
    }
    // One row more than the lines, for the header: 40 lines make 41 rows, and line i goes to row i
    // + 1.
    HFG->setRowCount(1 + int(r.lines.size()));
    for (int i = 0; i < r.lines.size(); ++i)
        HFG->setItem(i + 1, 0, new QTableWidgetItem(r.lines.at(i)));
    if (print)
        RegisterBookPrint();
    // After a successful printing cmdPrint is still disabled by RegisterBookPrint; it comes back
    // on here if there are lines.
    cmdPrint->setEnabled(HFG->rowCount() > 1);
    MousePointerSet(platform::ui::kPointerDefault);
}

void frmR_TaxBook::RegisterBookPrint()
{
    platform::ui::PointerScope wait;
    // Both buttons are off during the run, so that neither a second printing nor closing can be
    // started from them.
    cmdPrint->setEnabled(false);
    cmdExit->setEnabled(false);
    RegisterPrintJob job;
    job.lines = GridLines();
    job.deviceName = Combo1->currentText();
    job.landscape = chkPaper->isChecked();
    job.font = HFG->font();
    job.todayCaption = TodayOnlyCaption;
    const bool printed = RegisterBookPrintRun(job);
    cmdExit->setEnabled(true);
    if (!printed) {
        cmdPrint->setEnabled(HFG->rowCount() > 1);
        MousePointerSet(platform::ui::kPointerDefault);
        messageBox(GetMessage(17) + GetMessage(76), Buttons::Ok, Icon::None);
        return;
    }
    messageBox(GetMessage(80), Buttons::Ok, Icon::Information);
    // The setting is read again because the text put here by Form_Activate dates from before this
    // printing.
    Label1[0]->setText(GetMessage(81, {settingText("TaxBookLastUpdate")}));
}

void frmR_TaxBook::Option1_Click(int index)
{
    // The enabled state and the caption must be set before the refresh, which tests isEnabled. A
    // tick left from an earlier visit to option 1 counts again on return, so its caption is
    // restored.
    chkToday->setEnabled(index == 1);
    if (index != 1)
        TodayOnlyCaption.clear();
    else if (chkToday->isChecked())
        TodayOnlyCaption = chkToday->text();
    RegisterListRefresh(false);
}

void frmR_TaxBook::chkToday_Click()
{
    TodayOnlyCaption = chkToday->isChecked() ? chkToday->text() : QString();
    RegisterListRefresh(false);
}

void frmR_TaxBook::cmdFont_Click()
{
    const std::optional<QFont> chosen = platform::ui::chooseFont(HFG->font(), QStringLiteral("Γραμματοσειρά"));
    if (!chosen)
        return;  // the grid keeps its font
    // Starts from the grid's current font so that properties other than family, size, bold and
    // italic stay as they were. FontStore is called after setFont because it is handed the grid
    // itself.
    QFont f = HFG->font();
    f.setFamily(chosen->family());
    f.setPointSizeF(chosen->pointSizeF() > 0 ? chosen->pointSizeF() : f.pointSizeF());
    f.setBold(chosen->bold());
    f.setItalic(chosen->italic());
    HFG->setFont(f);
    fontLabelsShow();
    QString common;
    FontStore(QStringLiteral("frmR_TaxBook.HFG"), HFG, common);
}

void frmR_TaxBook::HFG_Click()
{
    const QTableWidgetItem *item = HFG->currentItem();
    if (!item)
        return;
    messageBox(item->text(), Buttons::Ok, Icon::Information, QStringLiteral(" "));
}

}  // namespace varto
