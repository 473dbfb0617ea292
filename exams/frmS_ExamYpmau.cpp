/*
 * Shows the exam of one general lesson in a dialog and writes it back to the enrolment row. The
 * constructor lays out the boxes and connects the signals, and the first show runs Form_Load,
 * which reads the row into row_ and fills the boxes from it. Save collects the boxes with Entry,
 * checks them and passes them with row_ to GeneralExamSave. The entry boxes are addressed by their
 * place in Text1, so the layout, the field sizes, the loading and Entry must agree on that order.
 */
#include "exams/frmS_ExamYpmau.h"

#include "core/messages_counters.h"
#include "core/school_calendar.h"
#include "exams/exam_boxes.h"
#include "exams/exam_recording.h"
#include "lib/form_helpers.h"
#include "lib/text_utils.h"
#include "platform/os/clock.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"
#include "students/students.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>

namespace varto {

using namespace platform::ui;

frmS_ExamYpmau::frmS_ExamYpmau(QWidget *parent) : QDialog(parent)
{
    // A sizable window without minimise button.
    setWindowFlags((windowFlags() | Qt::WindowMaximizeButtonHint) & ~Qt::WindowMinimizeButtonHint &
                   ~Qt::WindowContextHelpButtonHint);
    setSizeGripEnabled(true);
    FormBuilder b(this, "frmS_ExamYpmau", QStringLiteral("Εξετάσεις"), 7200, 6300);

    Text1.resize(7);
    auto *remarks = b.add<QGroupBox>("Frame1", QStringLiteral("Παρατηρήσεις"), {120, 60, 6960, 2940});
    for (int i = 0; i < 2; ++i)
        Text1[i] = b.add<QLineEdit>("Text1", i, QString(), {120, 300 + i * 400, 6720, 315}, remarks);
    b.add<QLabel>("Label1", QStringLiteral("Ύλη :"), {120, 1140, 800, 285}, remarks);
    auto *syllabus = b.add<QPlainTextEdit>("Text1", 2, QString(), {120, 1440, 6720, 1380}, remarks);
    // Without this, Tab in the several-line box would type a tab character instead of moving on.
    syllabus->setTabChangesFocus(true);
    syllabus->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1[2] = syllabus;

    auto *grades = b.add<QGroupBox>("Frame2", QStringLiteral("Βαθμολογία"), {120, 3060, 6960, 1140});
    const char *const gradeCaptions[] = {"Α", "Β", "Γ", "α,β,γ..."};
    // Columns are 1320 apart: the left edges are 120, 1440, 2760 and 4080, and the next step,
    // 5400, is where the mean stands.
    for (int i = 0; i < 4; ++i) {
        b.add<QLabel>("Label2", i, QString::fromUtf8(gradeCaptions[i]), {120 + i * 1320, 300, 1200, 285}, grades);
        Text1[3 + i] = b.add<QLineEdit>("Text1", 3 + i, QString(), {120 + i * 1320, 620, 1200, 315}, grades);
    }
    b.add<QLabel>("Label3", QStringLiteral("Μ.Ο."), {5400, 300, 1200, 285}, grades);
    txtMO = b.add<QLineEdit>("txtMO", QString(), {5400, 620, 1200, 315}, grades);
    txtMO->setReadOnly(true);
    txtMO->setFocusPolicy(Qt::NoFocus);

    b.add<QLabel>("Label4", QStringLiteral("Ημερ. εξέτασης"), {120, 4440, 1500, 285});
    DTPicker1 = b.add<QDateEdit>("DTPicker1", QString(), {1680, 4410, 1800, 315});
    DTPicker1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DTPicker1->setCalendarPopup(true);
    auto *year = b.add<QGroupBox>("Frame3", QStringLiteral("Σχολικό έτος"), {3720, 4260, 3360, 780});
    txtSxolEtos = b.add<QLineEdit>("txtSxolEtos", QString(), {120, 330, 1800, 315}, year);
    txtSxolEtos->setReadOnly(true);
    txtSxolEtos->setFocusPolicy(Qt::NoFocus);
    txtSxolEtos->setAlignment(Qt::AlignCenter);
    UpDown1 = b.add<QSpinBox>("UpDown1", QString(), {1980, 270, 400, 405}, year);
    // The spin box serves as a pair of arrows: its number is hidden and means nothing to the
    // operator. The range reaches below zero because the box starts at 0 and its default minimum
    // would block a first step back.
    UpDown1->setRange(-1000, 1000);
    UpDown1->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    UpDown1->findChild<QLineEdit *>()->setVisible(false);

    // Picture buttons without captions.
    cmdSave = b.add<QPushButton>("cmdSave", QString(), {4560, 5340, 1140, 735});
    cmdSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    cmdSave->setIconSize(QSize(32, 32));
    cmdSave->setToolTip(QStringLiteral("Αποθήκευση"));
    cmdSave->setAccessibleName(QStringLiteral("Αποθήκευση"));
    cmdCancel = b.add<QPushButton>("cmdCancel", QString(), {5940, 5340, 1140, 735});
    cmdCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    cmdCancel->setIconSize(QSize(32, 32));
    cmdCancel->setToolTip(QStringLiteral("Άκυρο"));
    cmdCancel->setAccessibleName(QStringLiteral("Άκυρο"));
    b.enterEsc(nullptr, cmdCancel);
    // Push buttons in a QDialog are auto-default, so Enter in a box could press one; here Enter
    // moves through the boxes.
    cmdSave->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);

    // The signal brings the new value, not the direction, so the last value is kept: going from 3
    // to 2 gives the step -1.
    connectHandler(UpDown1, &QSpinBox::valueChanged, this, "UpDown1_Change", [this](int value) {
        const int step = value - stepperValue_;
        stepperValue_ = value;
        UpDown1_Change(step);
    });
    connectHandler(cmdSave, &QPushButton::clicked, this, "cmdSave_Click", [this] { cmdSave_Click(); });
    connectHandler(cmdCancel, &QPushButton::clicked, this, "cmdCancel_Click", [this] { cmdCancel_Click(); });
    // The boxes: the focused one highlighted; Enter and the arrows move through the array.
    ExamBoxesConnect(this, Text1, [this] { Text1_Change(); });
}

// Must be called before the first show. The flag decides, not the map's content, so even an empty
// map replaces the students' form's lesson.
void frmS_ExamYpmau::setEnrolment(const QMap<QString, Variant> &enrolment)
{
    enrolment_ = enrolment;
    enrolmentGiven_ = true;
}

QString frmS_ExamYpmau::BoxText(int index) const
{
    return ExamBoxText(Text1[index]);
}

void frmS_ExamYpmau::SetBoxText(int index, const QString &text)
{
    ExamBoxSetText(Text1[index], text);
}

GeneralExamEntry frmS_ExamYpmau::Entry() const
{
    GeneralExamEntry e;
    e.remark1 = BoxText(0);
    e.remark2 = BoxText(1);
    e.syllabus = BoxText(2);
    e.grades = {BoxText(3), BoxText(4), BoxText(5)};
    e.rank = BoxText(6);
    e.examDate = DTPicker1->date();
    e.schoolYear = txtSxolEtos->text();
    return e;
}

// Loading waits for the first show so that the caller can still use setEnrolment after
// construction.
void frmS_ExamYpmau::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormCenterAndLoadOnce(this, loaded_, [this] { Form_Load(); });
    setScreenPointer(kPointerDefault);
}

void frmS_ExamYpmau::Form_Load()
{
    if (!enrolmentGiven_)
        enrolment_ = StudentsFormCurrentGeneralLesson();
    // Kept as read until Save, whose result can tell that the row has changed or is gone in the
    // meantime.
    row_ = GeneralExamRead(NullToDefault(enrolment_.value(QStringLiteral("ETHSIA_ID"))).toInt());
    setWindowTitle(QStringLiteral("Εξετάσεις (") + row_.lesson + QLatin1Char(')'));
    // The boxes take the sizes of their fields.
    const char *const lengthFields[] = {"PARATHRHS", "PARATHRHS2", nullptr, nullptr, nullptr, nullptr, "RANK"};
    // Places without a field name are skipped. Place 2 must stay so: it is a QPlainTextEdit, and
    // the cast to QLineEdit would be invalid for it. A length of 0, as for a field missing from
    // the map, sets no limit, since a maximum of 0 would bar typing.
    for (int i = 0; i < Text1.size(); ++i)
        if (lengthFields[i] && row_.lengths.value(QString::fromLatin1(lengthFields[i])) > 0)
            static_cast<QLineEdit *>(Text1[i])->setMaxLength(row_.lengths.value(QString::fromLatin1(lengthFields[i])));
    const GeneralExamEntry e = GeneralExamOpening(row_, platform::os::today());
    SetBoxText(0, e.remark1);
    SetBoxText(1, e.remark2);
    SetBoxText(2, e.syllabus);
    // value(i) gives an empty text when the list holds fewer than three grades.
    for (int i = 0; i < 3; ++i)
        SetBoxText(3 + i, e.grades.value(i));
    SetBoxText(6, e.rank);
    DTPicker1->setDate(e.examDate);
    txtSxolEtos->setText(e.schoolYear);
    cmdSave->setEnabled(row_.found);
    setScreenPointer(kPointerDefault);
}

void frmS_ExamYpmau::Text1_Change()
{
    const std::optional<QString> mean = GradesMeanText({BoxText(3), BoxText(4), BoxText(5)});
    if (mean)
        txtMO->setText(*mean);
}

// Moves the year by one whatever the size of the step: a jump of 10 from Page Up still adds a
// single year.
void frmS_ExamYpmau::UpDown1_Change(int step)
{
    if (step == 0)
        return;
    QString year = txtSxolEtos->text();
    txtSxolEtos->setText(SchoolYearAdd(year, step > 0 ? 1 : -1));
}

void frmS_ExamYpmau::cmdSave_Click()
{
    const GeneralExamEntry e = Entry();
    if (!GeneralExamCheck(e)) {
        messageBox(GetMessage(46), Buttons::Ok, Icon::Exclamation);
        return;
    }
    // Only Saved closes the window; after the other outcomes it stays open with the boxes as
    // typed.
    switch (GeneralExamSave(row_, e).status) {
    case GeneralExamSaveResult::Saved: accept(); return;
    case GeneralExamSaveResult::Busy: MsgFileBusy(); return;
    case GeneralExamSaveResult::Changed: messageBox(GetMessage(1135), Buttons::Ok, Icon::Exclamation); return;
    case GeneralExamSaveResult::Gone: messageBox(GetMessage(1136), Buttons::Ok, Icon::Exclamation); return;
    }
}

void frmS_ExamYpmau::cmdCancel_Click()
{
    reject();
}

QWidget *GeneralExamsFormCreate(QWidget *parent)
{
    return new frmS_ExamYpmau(parent);
}

}  // namespace varto
