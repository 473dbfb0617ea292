/*
 * Collects one enrolment's exam in a dialog and hands it as an ExamEntry to SaveIst or SaveOldIst.
 * The constructor builds and connects the controls; the first show runs Form_Load, which fills the
 * boxes, reads place_ and ends in ExamTypeRestore, and that goes through Option1_Click to
 * ClassListsLoad. The year stepper sets otherYear_, which then decides the class lists, the source
 * of the old class and the save routine. The enrolment has to be set before the first show, and
 * place_ has to be read before a kind is applied.
 */
#include "exams/frmStudExams.h"

#include "core/messages_counters.h"
#include "core/school_calendar.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "exams/exam_boxes.h"
#include "lib/form_helpers.h"
#include "lib/text_utils.h"
#include "platform/os/clock.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"
#include "students/students.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace varto {

using namespace platform::ui;

namespace {

// The position is the kind: button i takes caption i, and i is what Option1_Click and
// ExamEntry::kind receive. Reordering the captions alone would record another kind than the one
// shown.
const char *const kKindCaptions[] = {"Προαγωγικές", "Επαναληπτικές", "Απολυτήριες", "Κατατακτήριες", "Επιθεώρηση"};

// The maximum lengths of the text boxes, from their fields of M_IST (remarks 50, rank 2).
constexpr int kRemarkLength = 50, kRankLength = 2;

QString textOf(const Variant &v)
{
    return NullToDefault(v).toString();
}

// A grade as its box shows it: digits with a decimal comma, nothing for none.
QString gradeText(const Variant &v)
{
    if (v.isNull() || v.isEmpty())
        return QString();
    return v.toString().replace(QLatin1Char('.'), QLatin1Char(','));
}

void comboFill(QComboBox *box, const QList<ExamClass> &classes)
{
    // Qt selects the first item added to an empty combo and signals it. Unblocked, a refill of
    // DBCb_CLASS would run DBCb_CLASS_Change and overwrite the first remark.
    const QSignalBlocker quiet(box);
    box->clear();
    for (const ExamClass &c : classes)
        box->addItem(c.name, c.code);
    // Undoes Qt's own selection, so that no class counts as chosen until one is picked.
    box->setCurrentIndex(-1);
}

}  // namespace

frmStudExams::frmStudExams(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint & ~Qt::WindowContextHelpButtonHint);
    FormBuilder b(this, "frmStudExams", QStringLiteral("Εξετάσεις"), 8700, 6900);

    auto *kinds = b.add<QGroupBox>("Frame1", QStringLiteral("Τύπος εξέτασης"), {120, 60, 2400, 2400});
    for (int i = 0; i < kExamKinds; ++i)
        Option1.append(b.add<QRadioButton>("Option1", i, QString::fromUtf8(kKindCaptions[i]), {180, 300 + i * 400, 2100, 315}, kinds));

    // Only 9, 10 and 11 are filled; the slots below them stay null.
    Label1.resize(12);
    auto *year = b.add<QGroupBox>("Frame2", QStringLiteral("Σχολικό έτος"), {120, 2520, 2400, 1500});
    Label1[11] = b.add<QLabel>("Label1", 11, QString(), {180, 360, 1500, 315}, year);
    Label1[11]->setAlignment(Qt::AlignCenter);
    // Serves as a bare pair of arrows: the edit field is hidden and the number is no year. Only
    // the difference between two values counts.
    UpDown1 = b.add<QSpinBox>("UpDown1", QString(), {1740, 330, 500, 375}, year);
    UpDown1->setRange(-1000, 1000);
    UpDown1->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    UpDown1->findChild<QLineEdit *>()->setVisible(false);
    Label1[10] = b.add<QLabel>("Label1", 10, QString(), {120, 780, 2160, 660}, year);
    Label1[10]->setWordWrap(true);
    Label1[10]->setStyleSheet(QStringLiteral("color: #800000;"));

    FramePromotion = b.add<QGroupBox>("Frame3", QStringLiteral("Προαγωγή"), {2640, 60, 5940, 1560});
    b.add<QLabel>("Label3", QStringLiteral("Τωρινή τάξη"), {120, 300, 1400, 285}, FramePromotion);
    Label2 = b.add<QLabel>("Label2", QString(), {1560, 300, 4200, 315}, FramePromotion);
    DBCb_OldCLASS = b.add<QComboBox>("DBCb_OldCLASS", QString(), {1560, 270, 4200, 315}, FramePromotion);
    DBCb_OldCLASS->setVisible(false);
    b.add<QLabel>("Label4", QStringLiteral("Νέα τάξη"), {120, 720, 1400, 285}, FramePromotion);
    DBCb_CLASS = b.add<QComboBox>("DBCb_CLASS", QString(), {1560, 690, 4200, 315}, FramePromotion);
    b.add<QLabel>("Label5", QStringLiteral("Ημερ. εξέτασης"), {120, 1140, 1400, 285}, FramePromotion);
    DTPicker1 = b.add<QDateEdit>("DTPicker1", QString(), {1560, 1110, 1800, 315}, FramePromotion);
    DTPicker1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DTPicker1->setCalendarPopup(true);

    // 0 and 1 are the remarks, 2 the syllabus, 3 to 5 the grades, 6 the rank. Form_Load and Entry
    // rely on the same numbers.
    Text1.resize(7);
    auto *remarks = b.add<QGroupBox>("Frame4", QStringLiteral("Παρατηρήσεις"), {2640, 1680, 5940, 2880});
    for (int i = 0; i < 2; ++i) {
        auto *box = b.add<QLineEdit>("Text1", i, QString(), {120, 300 + i * 400, 5700, 315}, remarks);
        box->setMaxLength(kRemarkLength);
        Text1[i] = box;
    }
    b.add<QLabel>("Label6", QStringLiteral("Ύλη :"), {120, 1140, 800, 285}, remarks);
    auto *syllabus = b.add<QPlainTextEdit>("Text1", 2, QString(), {120, 1440, 5700, 1320}, remarks);
    syllabus->setTabChangesFocus(true);
    syllabus->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1[2] = syllabus;

    auto *grades = b.add<QGroupBox>("Frame5", QStringLiteral("Βαθμολογία"), {2640, 4620, 5940, 1260});
    const char *const gradeCaptions[] = {"Α", "Β", "Γ", "α,β,γ..."};
    for (int i = 0; i < 4; ++i) {
        b.add<QLabel>("Label7", i, QString::fromUtf8(gradeCaptions[i]), {120 + i * 1140, 300, 1000, 285}, grades);
        auto *box = b.add<QLineEdit>("Text1", 3 + i, QString(), {120 + i * 1140, 620, 1000, 315}, grades);
        if (i == 3)
            box->setMaxLength(kRankLength);
        Text1[3 + i] = box;
    }
    b.add<QLabel>("Label8", QStringLiteral("Μ.Ο."), {4740, 300, 1000, 285}, grades);
    Label1[9] = b.add<QLabel>("Label1", 9, QString(), {4740, 620, 1000, 315}, grades);

    cmdSave = b.add<QPushButton>("cmdSave", QStringLiteral("Αποθήκευση"), {4980, 6060, 1740, 495});
    cmdCancel = b.add<QPushButton>("cmdCancel", QStringLiteral("Άκυρο"), {6840, 6060, 1740, 495});
    b.enterEsc(nullptr, cmdCancel);

    // Qt emits clicked for the user's clicks, not for setChecked, so code that checks a button has
    // to call Option1_Click itself, as ExamTypeRestore does.
    for (int i = 0; i < kExamKinds; ++i)
        connectHandler(Option1[i], &QRadioButton::clicked, this, "Option1_Click", [this, i] { Option1_Click(i); });
    connectHandler(UpDown1, &QSpinBox::valueChanged, this, "UpDown1_Change", [this](int value) {
        // Turns the absolute value into a step: 3 to 4 gives 1, 4 back to 3 gives -1. The new
        // value is stored first, so the next step is measured from it.
        const int step = value - stepperValue_;
        stepperValue_ = value;
        UpDown1_Change(step);
    });
    connectHandler(DBCb_CLASS, &QComboBox::currentIndexChanged, this, "DBCb_CLASS_Change", [this] { DBCb_CLASS_Change(); });
    connectHandler(cmdSave, &QPushButton::clicked, this, "cmdSave_Click", [this] { cmdSave_Click(); });
    connectHandler(cmdCancel, &QPushButton::clicked, this, "cmdCancel_Click", [this] { cmdCancel_Click(); });
    // The boxes: the focused one highlighted; Enter and the arrows move through Qt's focus chain.
    ExamBoxesConnect(this, Text1, [this] { Text1_Change(); });
}

void frmStudExams::setEnrolment(const QMap<QString, Variant> &enrolment)
{
    enrolment_ = enrolment;
    // The flag decides, not the content: even an empty map keeps Form_Load from asking the
    // students' form.
    enrolmentGiven_ = true;
}

QString frmStudExams::BoxText(int index) const
{
    return ExamBoxText(Text1[index]);
}

void frmStudExams::SetBoxText(int index, const QString &text)
{
    ExamBoxSetText(Text1[index], text);
}

int frmStudExams::KindSelected() const
{
    for (int i = 0; i < Option1.size(); ++i)
        if (Option1[i]->isChecked())
            return i;
    return -1;
}

ExamEntry frmStudExams::Entry() const
{
    ExamEntry e;
    e.ethsiaId = NullToDefault(enrolment_.value(QStringLiteral("ETHSIA_ID"))).toInt();
    e.kind = KindSelected();
    e.examDate = DTPicker1->date();
    e.schoolYear = Label1[11]->text();
    // In another year the class before the exam is the one picked in the combo; otherwise it is
    // the enrolment's stored code, whatever the combo holds.
    e.oldClass = otherYear_ ? DBCb_OldCLASS->currentData().toString() : textOf(enrolment_.value(QStringLiteral("TAJH")));
    // ClassListsLoad disables the combo for an inspection, which therefore carries no new class.
    e.newClass = DBCb_CLASS->isEnabled() ? DBCb_CLASS->currentData().toString() : QString();
    e.remark1 = BoxText(0);
    e.remark2 = BoxText(1);
    e.syllabus = BoxText(2);
    e.grades = {BoxText(3), BoxText(4), BoxText(5)};
    e.rank = BoxText(6);
    return e;
}

void frmStudExams::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Show events come each time the window appears. Only the first one loads, so hiding and
    // showing again keeps what was typed.
    if (!loaded_) {
        loaded_ = true;
        runHandler(this, "Form_Load", [this] { Form_Load(); });
    }
    setScreenPointer(kPointerDefault);
}

void frmStudExams::Form_Load()
{
    if (!enrolmentGiven_)
        enrolment_ = StudentsFormCurrentEnrolment();
    setWindowTitle(QStringLiteral("Εξετάσεις (") + textOf(enrolment_.value(QStringLiteral("MAUHMA"))) + QLatin1Char(')'));
    // The boxes open with what the enrolment holds.
    const char *const boxFields[] = {"PARATHRHS", "PARATHRHS2", "YLH"};
    for (int i = 0; i < 3; ++i)
        SetBoxText(i, textOf(enrolment_.value(QString::fromLatin1(boxFields[i]))));
    SetBoxText(3, gradeText(enrolment_.value(QStringLiteral("BAUMOS_A"))));
    SetBoxText(4, gradeText(enrolment_.value(QStringLiteral("BAUMOS_B"))));
    SetBoxText(5, gradeText(enrolment_.value(QStringLiteral("BAUMOS_C"))));
    SetBoxText(6, textOf(enrolment_.value(QStringLiteral("RANK"))));

    // Has to come before ExamTypeRestore, since the class lists are built from place_. An error is
    // only reported: the window stays open, and without a class set its lists are empty.
    place_ = ExamClassPlaceRead(textOf(enrolment_.value(QStringLiteral("MAUHMA"))), State().CurrentSchoolID,
                                textOf(enrolment_.value(QStringLiteral("TAJH"))));
    Label2->setText(place_.className);
    Label1[11]->setText(textOf(enrolment_.value(QStringLiteral("SXOL_ETOS"))));
    DTPicker1->setDate(platform::os::today());
    if (!place_.error.isEmpty())
        messageBox(place_.error, Buttons::Ok, Icon::Exclamation);
    ExamTypeRestore();
    setScreenPointer(kPointerDefault);
}

int frmStudExams::ExamTypeRestore()
{
    const std::array<bool, kExamKinds> enabled = ExamKindsEnabled(textOf(enrolment_.value(QStringLiteral("TAJH"))));
    for (int i = 0; i < kExamKinds; ++i)
        Option1[i]->setEnabled(enabled[size_t(i)]);
    // The qualifier is needed because the method of the same name hides the free function. The
    // result is used directly as an index into Option1, so it has to be a valid kind.
    const int k = varto::ExamTypeRestore(enabled, UserField(QStringLiteral("EXAMS_Option1")));
    Option1[k]->setChecked(true);
    Option1_Click(k);
    return k;
}

void frmStudExams::Option1_Click(int Index)
{
    // The first call comes from the load, which has just read this setting, so nothing is stored
    // then. Later calls store the kind.
    if (firstClickDone_)
        UserField(QStringLiteral("EXAMS_Option1"), Variant(Index));
    firstClickDone_ = true;
    // With a class chosen, this runs DBCb_CLASS_Change and empties the first remark. At opening
    // the index is already -1, Qt signals nothing, and the remark read from the enrolment
    // survives.
    DBCb_CLASS->setCurrentIndex(-1);
    ClassListsLoad(Index);
    cmdSave->setEnabled(KindSelected() >= 0);
    FramePromotion->setVisible(true);
}

void frmStudExams::ClassListsLoad(int kind)
{
    DBCb_CLASS->setEnabled(kind != kExamInspection);
    // Without the lesson's class set, or outside the other-year mode without the enrolment's
    // class in it, nothing is offered.
    const bool offered = place_.classSet && (otherYear_ || place_.found());
    // In another year the enrolment's place in the class set plays no part, so 0 goes in as the
    // order. The set is dereferenced only when offered is true, which implies that it is there.
    const QList<ExamClass> classes =
        offered ? varto::ClassListsLoad(otherYear_ ? 0 : place_.classOrder, *place_.classSet, kind, otherYear_)
                : QList<ExamClass>();
    // Read before the refill, which clears the combo. A class missing from the new list makes
    // findData return -1, leaving none selected.
    QString oldChosen = DBCb_OldCLASS->currentData().toString();
    if (oldChosen.isEmpty())
        oldChosen = textOf(enrolment_.value(QStringLiteral("TAJH")));
    comboFill(DBCb_CLASS, classes);
    comboFill(DBCb_OldCLASS, classes);
    const QSignalBlocker quiet(DBCb_OldCLASS);
    DBCb_OldCLASS->setCurrentIndex(DBCb_OldCLASS->findData(oldChosen));
}

void frmStudExams::DBCb_CLASS_Change()
{
    const PointerScope hourglass;
    const QString code = DBCb_CLASS->currentIndex() < 0 ? QString() : DBCb_CLASS->currentData().toString();
    // Replaces whatever stood in the first remark, typed text included.
    SetBoxText(0, code.isEmpty() || !place_.classSet
                      ? QString()
                      : ExamRemark(*place_.classSet, code, DBCb_CLASS->currentText(), Label2->text(), KindSelected()));
}

void frmStudExams::Text1_Change()
{
    // When the three texts yield no mean, the label keeps the last one shown.
    const std::optional<QString> mean = GradesMeanText({BoxText(3), BoxText(4), BoxText(5)});
    if (mean)
        Label1[9]->setText(*mean);
}

void frmStudExams::UpDown1_Change(int step)
{
    if (step == 0)
        return;
    // Only the direction counts: a jump of 10, as Page Up gives, also moves a single year.
    QString year = Label1[11]->text();
    Label1[11]->setText(SchoolYearAdd(year, step > 0 ? 1 : -1));
    SchoolYearChange();
}

void frmStudExams::SchoolYearChange()
{
    // Compared afresh at each step, so stepping forward and back again leaves the other-year mode.
    // It has to be set before ClassListsLoad, which reads it.
    otherYear_ = Label1[11]->text() != textOf(enrolment_.value(QStringLiteral("SXOL_ETOS")));
    DBCb_OldCLASS->setVisible(otherYear_);
    if (otherYear_) {
        Label1[10]->setText(GetMessage(114));
        ClassListsLoad(kExamRepeat);
        for (QRadioButton *o : Option1) {
            o->setEnabled(true);
            // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity is
            // lifted for the moment of clearing.
            o->setAutoExclusive(false);
            o->setChecked(false);
            o->setAutoExclusive(true);
        }
        // With no kind selected there is nothing to save; Option1_Click enables the button and
        // shows the frame again. Each further step within other years clears the kind anew.
        cmdSave->setEnabled(false);
        FramePromotion->setVisible(false);
    } else {
        Label1[10]->clear();
        ExamTypeRestore();
    }
}

void frmStudExams::cmdSave_Click()
{
    const ExamEntry e = Entry();
    if (!GradeValidate(e)) {
        messageBox(GetMessage(11), Buttons::Ok, Icon::Exclamation);
        return;
    }
    const ExamSaveResult r = otherYear_ ? SaveOldIst(e) : SaveIst(e);
    // Only a saved entry closes the window; after Busy or Refused the boxes keep their content for
    // another try.
    switch (r.status) {
    case ExamSaveResult::Saved: accept(); return;
    case ExamSaveResult::Busy: MsgFileBusy(); return;
    case ExamSaveResult::Refused: messageBox(r.message, Buttons::Ok, Icon::Exclamation); return;
    }
}

void frmStudExams::cmdCancel_Click()
{
    reject();
}

}  // namespace varto
