/*
 * Collects the choices for a debts list in a fixed-size dialog and hands them to DebtsListPrint.
 * The first show runs Form_Load, which fills the controls from the operator's stored fields, the
 * working state and today's date. From then on a change of category or school option goes back
 * through UserField, while the dates, the detail box and the teacher box start afresh with each
 * new window. Two flags keep the order: loaded_ lets the load run once, and loading_ keeps the
 * load itself from being saved as if the operator had clicked.
 */
#include "accounting/frmO_Ofeiles.h"

#include "core/phrase_counts.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "lib/form_helpers.h"
#include "lib/db_access.h"
#include "platform/os/clock.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace varto {

using namespace platform::ui;
using platform::Variant;

namespace {

// Check1 uses the same index 0 to 2 for loading and for saving, so the order here ties each box to
// its stored field.
const char *const kCheckFields[] = {"Of_Check0", "Of_Check1", "Of_Check2"};

// The operator's remembered choice; no choice (or no row) reads as not ticked.
bool remembered(const char *field)
{
    const Variant v = UserField(QString::fromLatin1(field));
    if (IsErrorValue(v) || v.isNull() || v.isEmpty())
        return false;
    // A value that does not convert to a yes or no also reads as not ticked, so odd content in the
    // field does not decide a choice.
    bool ok = false;
    const bool on = v.toBool(&ok);
    return ok && on;
}

}  // namespace

frmO_Ofeiles::frmO_Ofeiles(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    FormBuilder b(this, "frmO_Ofeiles", QStringLiteral("Σύνταξη καταλόγου οφειλών"), 6600, 5500);
    Frame1 = b.add<QGroupBox>("Frame1", QStringLiteral("Να περιληφθούν οι οφειλές που έχουν λήξει στο διάστημα"),
                              {120, 120, 6360, 900});
    Label1 = {b.add<QLabel>("Label1", 0, QStringLiteral("από:"), {200, 420, 500, 285}, Frame1),
              b.add<QLabel>("Label1", 1, QStringLiteral("μέχρι και :"), {2800, 420, 1000, 285}, Frame1)};
    DTPicker1 = {b.add<QDateEdit>("DTPicker1", 0, QString(), {750, 390, 1700, 330}, Frame1),
                 b.add<QDateEdit>("DTPicker1", 1, QString(), {3850, 390, 1700, 330}, Frame1)};
    for (QDateEdit *d : DTPicker1) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    Frame2 = b.add<QGroupBox>("Frame2", QStringLiteral("Να περιληφθούν οι παρακάτω κατηγορίες σπουδαστών"),
                              {120, 1140, 6360, 1400});
    // The boxes are children of Frame2 and stand 330 apart, at 330, 660 and 990; the last one ends
    // at 1290, inside the frame's height of 1400.
    for (int i = 0; i < 3; ++i)
        Check1.append(b.add<QCheckBox>("Check1", i, QString::fromUtf8(kDebtCategoryCaptions[size_t(i)]),
                                       {240, 330 + 330 * i, 5900, 300}, Frame2));
    Frame3 = b.add<QGroupBox>("Frame3", QStringLiteral("Να περιληφθούν οι σχολές"), {120, 2660, 6360, 1080});
    // The second option is made without a caption because the school's name is read only in
    // Form_Load.
    Option1 = {b.add<QRadioButton>("Option1", 0, QString::fromUtf8(kDebtAllSchoolsCaption), {240, 330, 5900, 300}, Frame3),
               b.add<QRadioButton>("Option1", 1, QString(), {240, 660, 5900, 300}, Frame3)};
    chkAnalytic = b.add<QCheckBox>("chkAnalytic", QStringLiteral("Αναλυτική εκτύπωση"), {240, 3860, 3000, 300});
    chkByTeacher = b.add<QCheckBox>("chkByTeacher", QStringLiteral("Ομαδοποίηση κατά καθηγήτη"), {240, 4190, 3500, 300});
    cmdPrint = b.add<QPushButton>("cmdPrint", QStringLiteral("Εκτύπωση"), {3700, 4750, 1300, 550});
    cmdEnd = b.add<QPushButton>("cmdEnd", QStringLiteral("Τέλος"), {5150, 4750, 1300, 550});
    cmdPrint->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    b.enterEsc(nullptr, cmdEnd);
    setFixedSize(size());

    for (int i = 0; i < 3; ++i)
        connectHandler(Check1[i], &QCheckBox::toggled, this, "Check1_Click", [this, i] { Check1_Click(i); });
    // Moving the choice toggles both buttons, one off and one on. Acting only on the one that goes
    // on saves the pair once per change.
    for (QRadioButton *o : Option1)
        connectHandler(o, &QRadioButton::toggled, this, "Option1_Click", [this, o](bool on) {
            if (on)
                Option1_Click();
        });
    connectHandler(cmdPrint, &QPushButton::clicked, this, "cmdPrint_Click", [this] { cmdPrint_Click(); });
    connectHandler(cmdEnd, &QPushButton::clicked, this, "cmdEnd_Click", [this] { cmdEnd_Click(); });
}

void frmO_Ofeiles::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (loaded_)
        return;
    // Set before the load runs, so showing a hidden window again keeps what the operator has
    // entered instead of loading over it.
    loaded_ = true;
    runHandler(this, "Form_Load", [this] { Form_Load(); });
}

void frmO_Ofeiles::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        MousePointerSet(kPointerDefault);
}

void frmO_Ofeiles::Form_Load()
{
    // setChecked emits toggled when a state changes, which reaches Check1_Click and Option1_Click;
    // while this flag is up they write nothing back.
    loading_ = true;
    Option1[1]->setText(QLatin1Char('"') + SchoolNameGet(1) + QLatin1Char('"'));
    for (int i = 0; i < 3; ++i)
        Check1[i]->setChecked(remembered(kCheckFields[i]));
    // Only Of_Option1 decides the option. With nothing stored it reads false and index 0, all
    // schools, is chosen.
    const bool current = remembered("Of_Option1");
    Option1[current ? 1 : 0]->setChecked(true);
    DTPicker1[0]->setDate(State().SchoolYearStart.toDate());
    DTPicker1[1]->setDate(platform::os::today());
    chkAnalytic->setChecked(true);
    chkByTeacher->setChecked(false);
    loading_ = false;
}

void frmO_Ofeiles::Check1_Click(int index)
{
    if (!loading_)
        UserField(QString::fromLatin1(kCheckFields[index]), Variant(qint64(Check1[index]->isChecked() ? 1 : 0)));
}

void frmO_Ofeiles::Option1_Click()
{
    if (loading_)
        return;
    // Both fields are written together so that the stored pair stays opposite: choosing the
    // current school stores false, then true.
    UserField(QStringLiteral("Of_Option0"), Variant(Option1[0]->isChecked()));
    UserField(QStringLiteral("Of_Option1"), Variant(Option1[1]->isChecked()));
}

// Takes a copy of the controls as they stand now. The school id is filled in for both options, so
// currentSchoolOnly tells whether it limits the list. The caption comes from the chosen button,
// which for the current school includes the quotation marks added in Form_Load.
DebtsListChoices frmO_Ofeiles::Choices() const
{
    DebtsListChoices c;
    c.from = DTPicker1[0]->date();
    c.to = DTPicker1[1]->date();
    for (int i = 0; i < 3; ++i)
        c.categories[size_t(i)] = Check1[i]->isChecked();
    c.currentSchoolOnly = Option1[1]->isChecked();
    c.schoolId = State().CurrentSchoolID;
    c.schoolOptionCaption = (c.currentSchoolOnly ? Option1[1] : Option1[0])->text();
    c.detailed = chkAnalytic->isChecked();
    c.byTeacher = chkByTeacher->isChecked();
    return c;
}

void frmO_Ofeiles::cmdPrint_Click()
{
    DebtsListPrint(Choices(), this);
}

void frmO_Ofeiles::cmdEnd_Click()
{
    reject();
}

}  // namespace varto

namespace varto {

QWidget *DebtsListFormCreate(QWidget *parent)
{
    return new frmO_Ofeiles(parent);
}

}  // namespace varto
