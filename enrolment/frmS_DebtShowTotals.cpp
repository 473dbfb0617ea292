/*
 * Fills a read-only grid with one student's charges and a total row, following two check boxes.
 * The first show restores the boxes from the operator's stored fields, works out the end of the
 * year and calls TableFill, which rebuilds the whole grid from DebtTotalsRead. Ticking a box
 * stores the choice and comes back to TableFill. The student must be set before exec().
 */
#include "enrolment/frmS_DebtShowTotals.h"

#include "core/messages_counters.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "platform/os/clock.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/twips.h"
#include "students/students.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace varto {

using namespace platform::ui;

namespace {

// The position matches the index in Check1: 0 chooses lessons, 1 the limit of today.
const char *const kOptionFields[2] = {"DEBTS_ShowOnLessons", "DEBTS_UntilNow"};

// A null, empty or error value counts as not ticked, so an operator without a stored choice starts
// with the box clear.
bool ticked(const Variant &v)
{
    return !v.isNull() && !v.isEmpty() && !IsErrorValue(v) && v.toBool();
}

}  // namespace

frmS_DebtShowTotals::frmS_DebtShowTotals(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    FormBuilder b(this, "frmS_DebtShowTotals", GetMessage(143), 6600, 5400);
    MSFlexGrid1 = b.add<QTableWidget>("MSFlexGrid1", QString(), {120, 120, 6360, 3900});
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->verticalHeader()->setVisible(false);
    Check1[0] = b.add<QCheckBox>("Check1", 0, QStringLiteral("με &Μαθήματα"), {120, 4140, 2400, 315});
    Check1[0]->setToolTip(QStringLiteral("Παρουσιάζει τον πίνακα με Δόσεις ή με Μαθήματα"));
    Check1[1] = b.add<QCheckBox>("Check1", 1, QStringLiteral("Μέχρι &σήμερα"), {2640, 4140, 2400, 315});
    Check1[1]->setToolTip(QStringLiteral("Περιλαμβάνει τις χρεώσεις μέχρι σήμερα ή μέχρι τέλους του σχ. έτους"));
    Label1 = b.add<QLabel>("Label1", QStringLiteral("Οι \"επί πιστώσει\" καταχωρήσεις ΔΕΝ περιλαμβάνονται"),
                           {120, 4560, 4800, 285});
    Command1 = b.add<QPushButton>("Command1", QStringLiteral("OK"), {5280, 4500, 1200, 450});
    // Enter and Esc share one button because there is nothing to cancel: the choices are stored as
    // soon as they are ticked.
    b.enterEsc(Command1, Command1);
    setTabOrder(MSFlexGrid1, Check1[0]);
    setTabOrder(Check1[0], Check1[1]);
    setTabOrder(Check1[1], Command1);

    for (int i = 0; i < 2; ++i)
        connectHandler(Check1[i], &QCheckBox::toggled, this, "Check1_Click", [this, i] { Check1_Click(i); });
    connectHandler(Command1, &QPushButton::clicked, this, "Command1_Click", [this] { accept(); });
}

frmS_DebtShowTotals::~frmS_DebtShowTotals() = default;

void frmS_DebtShowTotals::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (loaded_)
        return;
    loaded_ = true;
    runHandler(this, "Form_Load", [this] { Form_Load(); });
}

void frmS_DebtShowTotals::Form_Load()
{
    setWindowTitle(GetMessage(143) + QStringLiteral(" - ") + caption_);
    // The operator's choices; the table is filled once, below.
    for (int i = 0; i < 2; ++i) {
        // With its signals held back, setChecked does not reach Check1_Click, which would write
        // the value just read back to the operator's field.
        const QSignalBlocker quiet(Check1[i]);
        Check1[i]->setChecked(ticked(UserField(QString::fromLatin1(kOptionFields[i]))));
    }
    bool ok = false;
    const QDate start = SettingGet(QStringLiteral("SchoolYearStartDate")).toDate(&ok);
    // Worked out once per window; it stays invalid when the setting holds no date.
    yearEnd_ = ok ? DebtTotalsLimit(false, QDate(), start) : QDate();
    TableFill();
}

void frmS_DebtShowTotals::Check1_Click(int index)
{
    UserField(QString::fromLatin1(kOptionFields[index]), Variant(Check1[index]->isChecked()));
    if (limit_.isValid())
        TableFill();
}

void frmS_DebtShowTotals::TableFill()
{
    limit_ = Check1[1]->isChecked() ? platform::os::today() : yearEnd_;
    // A null student is passed on as 0, so the query still gets a number.
    const DebtTotalsTable table =
        DebtTotalsRead(Check1[0]->isChecked(), limit_, agm_.isNull() ? Variant(0.0) : agm_, State().CurrentSchoolID);

    MSFlexGrid1->setUpdatesEnabled(false);
    // Also removes the header texts, so they are set again below.
    MSFlexGrid1->clear();
    const QStringList header = QString::fromUtf16(kDebtTotalsHeader).split(QLatin1Char('|'));
    MSFlexGrid1->setColumnCount(int(header.size()));
    MSFlexGrid1->setHorizontalHeaderLabels(header);
    const int widths[] = {500, 2540, 1200, 1200, 1200};
    for (int c = 0; c < 5; ++c)
        MSFlexGrid1->setColumnWidth(c, twipsToPixelsX(widths[c], MSFlexGrid1));
    // Two rows more than the lines: one left blank as a gap and one for the totals. With 3 lines,
    // rows 0 to 2 hold them, row 3 is blank and the totals stand in row 4.
    MSFlexGrid1->setRowCount(int(table.lines.size()) + 2);
    const auto put = [&](int row, int column, const QString &text, bool bold) {
        auto *item = new QTableWidgetItem(text);
        if (column >= 2)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (bold) {
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
        }
        // The table takes ownership of the item and deletes it at the next clear().
        MSFlexGrid1->setItem(row, column, item);
    };
    // The four texts of a line go into columns 1 to 4; column 0 stays empty.
    for (int r = 0; r < table.lines.size(); ++r)
        for (int c = 0; c < 4; ++c)
            put(r, c + 1, table.lines.at(r).at(c), false);
    const int total = int(table.lines.size()) + 1;
    put(total, 0, QString(), false);
    put(total, 1, QStringLiteral("ΣΥΝΟΛΟ"), true);
    put(total, 2, table.charged.toGreekText(), true);
    put(total, 3, table.paid.toGreekText(), true);
    put(total, 4, table.owed.toGreekText(), true);
    MSFlexGrid1->setUpdatesEnabled(true);
    MSFlexGrid1->viewport()->update();
}

// Takes the student at the moment of the call; the modal window does not follow a later change.
void DebtShowTotalsShow(QWidget *parent)
{
    const ShownStudent shown = ShownStudentGet();
    frmS_DebtShowTotals form(parent);
    form.setStudent(shown.agm, shown.nameLabel);
    form.exec();
}

}  // namespace varto
