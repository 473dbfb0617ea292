/*
 * Edits one general-lesson enrolment and writes it back when the exit button is pressed. The
 * constructor only builds and connects the controls; the first showEvent() runs Form_Load(), which
 * reads row_ and fills the lists, and then Form_Activate(), which sets the defaults. On exit
 * entry() gathers the controls and GeneralLessonSave() receives them with row_, the state as read.
 * With Check1 ticked a scenario goes along and the debt editor opens after the save. An empty row_
 * means the enrolment was not found: the entry frames are disabled and nothing is saved.
 */
#include "enrolment/frmS_AddDebt.h"

#include "core/messages_counters.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "enrolment/choice_lists.h"
#include "enrolment/debt_edit.h"
#include "enrolment/enrolment_write.h"
#include "lib/stored_sql.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"
#include "students/students.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace varto {

using namespace platform::ui;

frmS_AddDebt::frmS_AddDebt(qint64 ethsiaId, const QString &surname, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ethsiaId_(ethsiaId),
      surname_(surname)
{
    FormBuilder b(this, "frmS_AddDebt", QStringLiteral("Χρεώσεις"), 7200, 5600);
    const auto label = [&](const char *name, const QString &text, const QRect &at, QWidget *in, QWidget *buddy) {
        auto *l = b.add<QLabel>(name, text, at, in);
        l->setBuddy(buddy);
        return l;
    };

    Frame1 = b.add<QGroupBox>("Frame1", QStringLiteral("Αμοιβή καθηγητή"), {120, 120, 6960, 2040});
    DBCb_TEACHER = b.add<QComboBox>("DBCb_TEACHER", QString(), {2200, 330, 3900, 315}, Frame1);
    label("Label1_0", QStringLiteral("&Καθηγητής:"), {120, 360, 2000, 285}, Frame1, DBCb_TEACHER);
    cmdDelTeacher = b.add<QPushButton>("cmdDelTeacher", QString(), {6200, 315, 500, 345}, Frame1);
    cmdDelTeacher->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
    cmdDelTeacher->setToolTip(QStringLiteral("Σβήνει το όνομα του διδάσκοντα"));
    DBCb_TYPOS_AMOIBHS = b.add<QComboBox>("DBCb_TYPOS_AMOIBHS", QString(), {2200, 750, 3900, 315}, Frame1);
    label("Label1_1", QStringLiteral("&Τρόπος αμοιβής:"), {120, 780, 2000, 285}, Frame1, DBCb_TYPOS_AMOIBHS);
    Text1 = b.add<QLineEdit>("Text1", QString(), {2200, 1170, 1500, 315}, Frame1);
    Text1->setMaxLength(15);
    label("Label1_2", QStringLiteral("και &παίρνει:"), {120, 1200, 2000, 285}, Frame1, Text1);
    Check2 = b.add<QCheckBox>("Check2", QStringLiteral("Η αμοιβή του διδάσκοντα να υπολογίζεται από εδώ"),
                              {120, 1590, 6600, 315}, Frame1);

    Frame3 = b.add<QGroupBox>("Frame3", QStringLiteral("Διάστημα φοίτησης"), {120, 2280, 6960, 780});
    // The two pickers stand at x = 900 and 900 + 3300 = 4200. The second label spans 3300 to 4100,
    // so it ends just before the second picker.
    for (int i = 0; i < 2; ++i) {
        DTPicker1[i] = b.add<QDateEdit>("DTPicker1", i, QString(), {900 + i * 3300, 330, 1800, 315}, Frame3);
        DTPicker1[i]->setCalendarPopup(true);
        DTPicker1[i]->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    label("Label1_3", QStringLiteral("&από:"), {120, 360, 700, 285}, Frame3, DTPicker1[0]);
    label("Label1_4", QStringLiteral("&μέχρι:"), {3300, 360, 800, 285}, Frame3, DTPicker1[1]);

    Check1 = b.add<QCheckBox>("Check1", QStringLiteral("Να χρεωθεί ο μαθητής κατά την επιστροφή"), {120, 3180, 6960, 315});
    Frame2 = b.add<QGroupBox>("Frame2", QStringLiteral("Ομάδα χρεώσεων"), {120, 3540, 6960, 1080});
    Dt_DebtScenes = b.add<QComboBox>("Dt_DebtScenes", QString(), {2700, 300, 4100, 315}, Frame2);
    label("Label1_16", QStringLiteral("Επιλογή ομάδας χρεώσεων"), {120, 330, 2500, 285}, Frame2, Dt_DebtScenes);
    Label1_18 = b.add<QLabel>("Label1", 18, QString(), {2700, 690, 4100, 285}, Frame2);

    cmdExit = b.add<QPushButton>("cmdExit", QString(), {6360, 4800, 720, 600});
    cmdExit->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    cmdExit->setIconSize(cmdExit->size() * 0.6);
    cmdExit->setAccessibleName(QStringLiteral("Έξοδος"));
    b.enterEsc(cmdExit, nullptr);
    setFixedSize(size());

    // Each call puts its second control straight after its first, so the calls form one chain. A
    // control added in between must be linked to both neighbours.
    setTabOrder(DBCb_TEACHER, cmdDelTeacher);
    setTabOrder(cmdDelTeacher, DBCb_TYPOS_AMOIBHS);
    setTabOrder(DBCb_TYPOS_AMOIBHS, Text1);
    setTabOrder(Text1, Check2);
    setTabOrder(Check2, DTPicker1[0]);
    setTabOrder(DTPicker1[0], DTPicker1[1]);
    setTabOrder(DTPicker1[1], Check1);
    setTabOrder(Check1, Dt_DebtScenes);
    setTabOrder(Dt_DebtScenes, cmdExit);

    connectHandler(Check1, &QCheckBox::toggled, this, "Check1_Click", [this] { Check1_Click(); });
    connectHandler(Check2, &QCheckBox::toggled, this, "Check2_Click", [this] { Check2_Click(); });
    connectHandler(Dt_DebtScenes, &QComboBox::currentIndexChanged, this, "Dt_DebtScenes_Reposition",
                   [this] { Label1_18->setText(Dt_DebtScenes->currentText()); });
    connectHandler(cmdDelTeacher, &QPushButton::clicked, this, "cmdDelTeacher_Click", [this] { cmdDelTeacher_Click(); });
    connectHandler(cmdExit, &QPushButton::clicked, this, "cmdExit_Click", [this] { cmdExit_Click(); });
}

frmS_AddDebt::~frmS_AddDebt() = default;

void frmS_AddDebt::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once. Loading again would put the stored values over what
    // the user has typed, so the flag is set before the load and stays set.
    if (loaded_)
        return;
    loaded_ = true;
    runHandler(this, "Form_Load", [this] { Form_Load(); });
    runHandler(this, "Form_Activate", [this] { Form_Activate(); });
}

void frmS_AddDebt::Form_Load()
{
    // The row comes first because the caption and the teacher list both need its lesson. The lists
    // are filled before valueShow() picks the stored teacher and pay mode from them.
    row_ = GeneralLessonRead(ethsiaId_);
    setWindowTitle(QStringLiteral("Χρεώσεις [") + surname_ + QLatin1Char(' ') + (row_ ? row_->lesson : QString()) +
                   QLatin1Char(']'));
    choicesShow(DBCb_TYPOS_AMOIBHS, EnrolmentPayModeChoices(), false);
    choicesShow(Dt_DebtScenes, EnrolmentScenarioChoices(), false);
    Frame2->setVisible(Check1->isChecked());
    TeachersListFill();
    if (!row_) {
        // Nothing to work on: only the way out stays.
        for (QWidget *w : std::initializer_list<QWidget *>{Frame1, Frame3, Check1, Frame2})
            w->setEnabled(false);
        return;
    }
    DTPicker1[0]->setDate(row_->entry.from);
    DTPicker1[1]->setDate(row_->entry.until);
    valueShow(DBCb_TEACHER, row_->entry.teacher);
    valueShow(DBCb_TYPOS_AMOIBHS, row_->entry.payMode);
    Text1->setText(row_->entry.rate);
    Check2->setChecked(row_->entry.calcFromHere);
}

void frmS_AddDebt::TeachersListFill()
{
    const HourglassScope hourglass;
    choicesShow(DBCb_TEACHER, EnrolmentTeacherChoices(row_ ? row_->lesson : QString(), State().CurrentSchoolID), true);
}

void frmS_AddDebt::Form_Activate()
{
    // Set directly because toggled is not emitted when Form_Load() leaves Check2 in the state it
    // already had, and then Check2_Click() has not run.
    Text1->setEnabled(Check2->isChecked());
    // Only an enrolment that shows no pay mode gets the default. If the list lacks that text,
    // findText() gives -1 and the box stays empty, which entry() turns into a null pay mode.
    if (DBCb_TYPOS_AMOIBHS->currentIndex() < 0)
        DBCb_TYPOS_AMOIBHS->setCurrentIndex(DBCb_TYPOS_AMOIBHS->findText(QString::fromUtf16(kPayModeWithStudent)));
    DefaultScenarioSelect();
}

void frmS_AddDebt::DefaultScenarioSelect()
{
    // The list is rebuilt from the combo box itself, in its order, so that the index
    // EnrolmentDefaultScenario() returns is also a position in the box.
    QList<EnrolmentChoice> scenarios;
    for (int i = 0; i < Dt_DebtScenes->count(); ++i)
        scenarios.append({Dt_DebtScenes->itemText(i), Variant::fromQVariant(Dt_DebtScenes->itemData(i))});
    Dt_DebtScenes->setCurrentIndex(EnrolmentDefaultScenario(scenarios, SettingGet(QStringLiteral("YpMauDefaultDebtScenario"))));
    // Written here as well, since currentIndexChanged stays silent when the default is already the
    // current item.
    Label1_18->setText(Dt_DebtScenes->currentText());
}

void frmS_AddDebt::Check1_Click()
{
    Frame2->setVisible(Check1->isChecked());
}

void frmS_AddDebt::Check2_Click()
{
    Text1->setEnabled(Check2->isChecked());
}

void frmS_AddDebt::cmdDelTeacher_Click()
{
    if (!row_)
        return;
    GeneralLessonTeacherRemove(ethsiaId_);
    DBCb_TEACHER->setCurrentIndex(-1);
    // Keeps the row as read in step with the removal just written, because the save on exit is
    // given this row. Zero is also what entry() gives when no teacher is selected.
    row_->entry.teacher = Variant(qint64(0));
}

// An empty teacher box becomes 0, while an empty pay mode becomes null. The rate is passed on as
// typed text.
GeneralLessonEntry frmS_AddDebt::entry() const
{
    GeneralLessonEntry e;
    e.from = DTPicker1[0]->date();
    e.until = DTPicker1[1]->date();
    e.teacher = choiceValue(DBCb_TEACHER).value_or(Variant(qint64(0)));
    e.payMode = choiceValue(DBCb_TYPOS_AMOIBHS).value_or(Variant::null());
    e.rate = Text1->text();
    e.calcFromHere = Check2->isChecked();
    return e;
}

// Needs a row, which cmdExit_Click() checks first. With no scenario selected it passes 0, which is
// not the same as the nullopt that cmdExit_Click() passes when no charges are wanted. An error in
// the save skips both the debt editor and the accept() in cmdExit_Click(), so the dialog does not
// close.
bool frmS_AddDebt::ChargesCreate()
{
    const std::optional<Variant> scene = choiceValue(Dt_DebtScenes);
    GeneralLessonSave(*row_, entry(), scene ? std::optional<qint64>(scene->toInt()) : std::optional<qint64>(0));
    // After the commit: the new charges in the debt editor.
    DebtEditShow(this, QStringLiteral("NEW"), GetSQL(14, {Variant(ethsiaId_), row_->agm}),
                 QStringLiteral(" - ") + row_->lesson);
    return true;
}

void frmS_AddDebt::cmdExit_Click()
{
    // Any text that counts as a zero rate is replaced by a plain "0" before entry() reads the box.
    if (GeneralLessonRate(Text1->text()) == 0.0)
        Text1->setText(QStringLiteral("0"));
    if (row_) {
        if (Check1->isChecked())
            ChargesCreate();
        else
            GeneralLessonSave(*row_, entry(), std::nullopt);
    }
    // Reached without a row too, so a dialog with nothing to edit can still be closed.
    accept();
}

// Qt sends both Esc and a window close request here. Doing nothing leaves the dialog visible, and
// QDialog then ignores the close event.
void frmS_AddDebt::reject()
{
}

void AddDebtShow(QWidget *parent, qint64 ethsiaId)
{
    // The surname is that of the student shown at the moment; it is not looked up from the
    // enrolment.
    frmS_AddDebt form(ethsiaId, ShownStudentGet().surname.toString(), parent);
    form.exec();
}

}  // namespace varto
