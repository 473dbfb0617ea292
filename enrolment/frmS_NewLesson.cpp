/*
 * One dialog serves three actions, chosen by PrpAction: a new enrolment, the correction of a
 * stored one and its renewal. The first show fills the lists, then Form_Activate prepares the
 * controls once, from defaults or from the row in asRead_. Changes run on from there: the lesson
 * refills teachers and classes, the class can set the type, and the date sets the semester. Saving
 * copies the controls into an EnrolmentEntry and hands it to EnrolmentSave. Code that closes the
 * window must set closing_ first, or done() treats it as Cancel.
 */
#include "enrolment/frmS_NewLesson.h"

#include "core/form_positions.h"
#include "core/messages_counters.h"
#include "core/operators.h"
#include "core/school_calendar.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "enrolment/choice_lists.h"
#include "enrolment/debt_edit.h"
#include "enrolment/enrolment_write.h"
#include "lib/form_helpers.h"
#include "lib/stored_sql.h"
#include "platform/os/clock.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"
#include "students/students.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

namespace varto {

using namespace platform::ui;

namespace {

// Null and empty values both become an empty text, so the callers can fill controls and compare
// without testing first.
QString textOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

// A text that is not in the list gives index -1, which leaves the list with nothing chosen.
void textShow(QComboBox *list, const QString &text)
{
    list->setCurrentIndex(list->findText(text));
}

QDate todayDate()
{
    return platform::os::today();
}

}  // namespace

// The window hints ask for a title bar without a close box, so the buttons are the way out.
frmS_NewLesson::frmS_NewLesson(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    FormBuilder b(this, "frmS_NewLesson", QString(), 8400, 7200);
    // Both lists get empty places first, so that a control's number is its position. Text1 keeps
    // null at 5 and 6, which have no box here, so a loop over it must test for null.
    for (int i = 0; i < 19; ++i)
        Label1.append(nullptr);
    Text1 = QList<QWidget *>(9, nullptr);

    SSTab1 = b.add<QTabWidget>("SSTab1", QString(), {120, 120, 8160, 6240});
    auto *lessonPage = new QWidget;
    auto *moneyPage = new QWidget;
    SSTab1->addTab(lessonPage, QStringLiteral("Ειδικό μάθημα"));
    SSTab1->addTab(moneyPage, QStringLiteral("Οικονομικά"));

    // Stores the label under its number, so that the code below can reach it again for its buddy
    // and its colour.
    const auto label = [&](int index, const QString &caption, const QRect &twips, QWidget *container) {
        Label1[index] = b.add<QLabel>("Label1", index, caption, twips, container);
        return Label1[index];
    };
    // The same caption goes to the label and to the list's Tag. RequiredFieldsCheck relies on
    // that: it sends the text under the Tag and finds the label to colour by its caption.
    const auto list = [&](const char *name, int labelIndex, const QString &caption, int top, QWidget *container) {
        label(labelIndex, caption, {120, top + 30, 2200, 285}, container);
        auto *c = b.add<QComboBox>(name, QString(), {2400, top, 5400, 315}, container);
        c->setProperty("controlType", QStringLiteral("DBCombo"));
        c->setProperty("Tag", caption);
        Label1[labelIndex]->setBuddy(c);
        return c;
    };
    // Builds a numbered text box by the same rule, the caption being both label and Tag, and caps
    // what can be typed at maxLength characters.
    const auto line = [&](int index, int labelIndex, const QString &caption, const QRect &labelTwips,
                          const QRect &boxTwips, QWidget *container, int maxLength) {
        label(labelIndex, caption, labelTwips, container);
        auto *t = b.add<QLineEdit>("Text1", index, QString(), boxTwips, container);
        t->setMaxLength(maxLength);
        t->setProperty("Tag", caption);
        Label1[labelIndex]->setBuddy(t);
        Text1[index] = t;
        return t;
    };

    // First tab: the lesson, the year data, the supervisor and the notes.
    DBCb_LESSON = list("DBCb_LESSON", 0, QString::fromUtf16(kTagLesson), 420, lessonPage);
    DBCb_CLASS = list("DBCb_CLASS", 1, QString::fromUtf16(kTagClass), 840, lessonPage);
    DBCb_TEACHER = list("DBCb_TEACHER", 2, QStringLiteral("Διδάσκων"), 1260, lessonPage);
    Frame3 = b.add<QGroupBox>("Frame3", QStringLiteral("Στοιχεία εγγραφής έτους"), {120, 1710, 7800, 2280}, lessonPage);
    label(5, QStringLiteral("Ημ. εγγραφής"), {120, 330, 1500, 285}, Frame3);
    DTP_HMEG = b.add<QDateEdit>("DTP_HMEG", QString(), {1700, 300, 1700, 315}, Frame3);
    DTP_HMEG->setCalendarPopup(true);
    DTP_HMEG->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Label1[5]->setBuddy(DTP_HMEG);
    label(9, QStringLiteral("Ημ. διαγ/φής"), {3700, 330, 1400, 285}, Frame3);
    label(10, QString(), {5200, 300, 1700, 315}, Frame3)->setFrameShape(QFrame::Box);
    label(6, QStringLiteral("Έτος φοίτησης"), {120, 750, 1500, 285}, Frame3);
    // This box and the semester box get no Tag, so RequiredFieldsCheck passes over them.
    auto *ef = b.add<QSpinBox>("Text1", 0, QString(), {1700, 720, 900, 315}, Frame3);
    ef->setRange(0, 99);
    Text1[0] = ef;
    label(7, QStringLiteral("Εξάμηνο πρώτης εγγραφής"), {3700, 750, 2600, 285}, Frame3);
    auto *semester = b.add<QSpinBox>("Text1", 3, QString(), {6400, 720, 700, 315}, Frame3);
    semester->setRange(1, 2);
    semester->findChild<QLineEdit *>()->setReadOnly(true);  // locked: only the spinner moves it
    Text1[3] = semester;
    line(4, 8, QString::fromUtf16(kTagPreviousSchool), {120, 1170, 2500, 285}, {2700, 1140, 4900, 315}, Frame3, 50);
    line(2, 11, QStringLiteral("Παρατηρήσεις Υπ.Πο."), {120, 1590, 2500, 285}, {2700, 1560, 4900, 315}, Frame3, 250);
    line(7, 13, QStringLiteral("Επιβλέπων"), {120, 4110, 2200, 285}, {2400, 4080, 5400, 315}, lessonPage, 25);
    label(12, QStringLiteral("Σημειώσεις για το μάθημα"), {120, 4530, 4000, 285}, lessonPage);
    auto *notes = b.add<QPlainTextEdit>("Text1", 1, QString(), {120, 4830, 7800, 1000}, lessonPage);
    // Tab then leaves the notes for the next control instead of typing a tab into them.
    notes->setTabChangesFocus(true);
    notes->setProperty("Tag", QStringLiteral("Σημειώσεις για το μάθημα"));
    Label1[12]->setBuddy(notes);
    Text1[1] = notes;

    // Second tab: the kind of enrolment, the status, the teacher's pay and the charges.
    DBCb_TYPOS_EGGR = list("DBCb_TYPOS_EGGR", 3, QString::fromUtf16(kTagType), 420, moneyPage);
    DBCb_STATUS = list("DBCb_STATUS", 4, QString::fromUtf16(kTagStatus), 840, moneyPage);
    Frame1 = b.add<QGroupBox>("Frame1", QStringLiteral("Αμοιβή καθηγητή"), {120, 1320, 7800, 1800}, moneyPage);
    DBCb_TYPOS_AMOIBHS = list("DBCb_TYPOS_AMOIBHS", 14, QString::fromUtf16(kTagPayMode), 330, Frame1);
    line(8, 15, QStringLiteral("και παίρνει"), {120, 780, 2200, 285}, {2400, 750, 1500, 315}, Frame1, 15);
    Check1 = b.add<QCheckBox>("Check1", QStringLiteral("Η αμοιβή του διδάσκοντα να υπολογίζεται από εδώ"),
                              {120, 1200, 7500, 315}, Frame1);
    Frame2 = b.add<QGroupBox>("Frame2", QStringLiteral("Ομάδα χρεώσεων"), {120, 3240, 7800, 1500}, moneyPage);
    label(16, QStringLiteral("Επιλογή ομάδας χρεώσεων"), {120, 360, 2500, 285}, Frame2);
    Dt_DebtScenes = b.add<QComboBox>("Dt_DebtScenes", QString(), {2700, 330, 4900, 315}, Frame2);
    Label1[16]->setBuddy(Dt_DebtScenes);
    label(18, QString(), {2700, 720, 4900, 285}, Frame2);
    cmdAddDebt = b.add<QPushButton>("cmdAddDebt", QStringLiteral("Επιπλέον Χρέωση"), {5600, 1020, 2000, 390}, Frame2);
    label(17, QString(), {120, 4900, 7800, 285}, moneyPage);  // room for a note of the charges

    Save = b.add<QPushButton>("Save", QStringLiteral("Αποθήκευση"), {4860, 6540, 1600, 500});
    Cancel = b.add<QPushButton>("Cancel", QStringLiteral("Άκυρο"), {6660, 6540, 1600, 500});
    b.enterEsc(Cancel, Cancel);
    setFixedSize(size());

    // The filter sees these boxes gain and lose the focus and highlights them. The withdrawal date
    // needs it too, because a QLabel has no click signal.
    for (int i : {0, 1, 2, 3, 4, 7, 8})
        Text1[i]->installEventFilter(this);
    Label1[10]->installEventFilter(this);

    connectHandler(DBCb_LESSON, &QComboBox::currentTextChanged, this, "DBCb_LESSON_Change",
                   [this] { DBCb_LESSON_Change(); });
    connectHandler(DBCb_CLASS, &QComboBox::currentIndexChanged, this, "DBCb_CLASS_Change", [this] { DBCb_CLASS_Change(); });
    connectHandler(DTP_HMEG, &QDateEdit::dateChanged, this, "DTP_HMEG_Change", [this] { DTP_HMEG_Change(); });
    connectHandler(Check1, &QCheckBox::toggled, this, "Check1_Click", [this] { Check1_Click(); });
    connectHandler(Dt_DebtScenes, &QComboBox::currentIndexChanged, this, "Dt_DebtScenes_Reposition",
                   [this] { Label1[18]->setText(Dt_DebtScenes->currentText()); });
    connectHandler(Save, &QPushButton::clicked, this, "Save_Click", [this] { Save_Click(); });
    connectHandler(cmdAddDebt, &QPushButton::clicked, this, "cmdAddDebt_Click", [this] { cmdAddDebt_Click(); });
    connectHandler(Cancel, &QPushButton::clicked, this, "Cancel_Click", [this] { Cancel_Click(); });
}

frmS_NewLesson::~frmS_NewLesson() = default;

// Form_Load must come first: Form_Activate chooses entries from the lists it fills. Both run at
// the first show only.
void frmS_NewLesson::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (loaded_)
        return;
    loaded_ = true;
    runHandler(this, "Form_Load", [this] { Form_Load(); });
    runHandler(this, "Form_Activate", [this] { Form_Activate(); });
}

void frmS_NewLesson::Form_Load()
{
    FormPositionKeep(this, false);
    cmdAddDebt->setEnabled(PrpAction == QLatin1String("EDIT"));
    choicesShow(DBCb_TYPOS_EGGR, EnrolmentTypeChoices(), false);
    choicesShow(DBCb_STATUS, EnrolmentStatusChoices(), false);
    choicesShow(DBCb_TYPOS_AMOIBHS, EnrolmentPayModeChoices(), false);
    choicesShow(Dt_DebtScenes, EnrolmentScenarioChoices(), false);
    LessonsListFill();
}

void frmS_NewLesson::LessonsListFill()
{
    const HourglassScope hourglass;
    choicesShow(DBCb_LESSON, EnrolmentLessonChoices(State().CurrentSchoolID), false);
}

// Runs at the first show and again after the withdrawal date dialog, so whatever must happen just
// once stands behind prepared_. The caption and the enabled states are simply set anew.
void frmS_NewLesson::Form_Activate()
{
    const ShownStudent shown = ShownStudentGet();
    if (shown.present) {
        StudentCaption = shown.nameLabel.trimmed();
        // Only a new enrolment takes its student from the students' form; the other two actions
        // carry the stored row in asRead_.
        if (PrpAction == QLatin1String("NEW") && !prepared_) {
            StudentAGM = shown.agm;
            StudentID = shown.id;
        }
    }
    if (!prepared_)
        SSTab1->setCurrentIndex(0);
    MousePointerSet(0);
    // The check box sends a signal only when it changes, so the first state of the rate box is set
    // here.
    Text1[8]->setEnabled(Check1->isChecked());
    Dt_DebtScenes->setEnabled(OperationAllowed(91, true));
    if (PrpAction == QLatin1String("NEW"))
        setWindowTitle(StudentCaption + QStringLiteral(" / Εγγραφή νέου μαθήματος"));
    else if (PrpAction == QLatin1String("EDIT"))
        setWindowTitle(StudentCaption + QStringLiteral(" / Διόρθωση στοιχείων μαθήματος"));
    else
        setWindowTitle(StudentCaption + QStringLiteral(" / Ανανέωση εγγραφής"));
    if (!prepared_)
        prepare();
}

// The preparation of the action, once per dialog: a later activation (after the withdrawal-date
// dialog) keeps the period number, the year of study and the operator's entries.
void frmS_NewLesson::prepare()
{
    // Set at the top so that it also holds when the method leaves early, after a new enrolment or
    // a vanished row.
    prepared_ = true;
    if (PrpAction == QLatin1String("NEW")) {
        DefaultScenarioSelect();
        instance_ = EnrolmentInstanceTake();
        DTP_HMEG->setDate(todayDate());
        static_cast<QSpinBox *>(Text1[0])->setValue(1);
        // setDate sends no signal when the date is already today's, so the semester is worked out
        // by an explicit call.
        DTP_HMEG_Change();
        // An empty list has no entry to select and sends no signal, so the handler is called
        // directly to bring the teachers and classes in line.
        if (DBCb_LESSON->count() > 0)
            DBCb_LESSON->setCurrentIndex(0);  // fills the teachers and the classes
        else
            DBCb_LESSON_Change();
        // The defaults come after the lesson, because choosing it runs DBCb_CLASS_Change, which
        // can set the type itself.
        textShow(DBCb_TYPOS_EGGR, QString::fromUtf16(kTypeBeginner));
        valueShow(DBCb_STATUS, Variant(QString::fromLatin1(kStatusEnrolled)));
        valueShow(DBCb_TYPOS_AMOIBHS, Variant(kPayPerStudent));
        return;
    }
    const bool renew = PrpAction == QLatin1String("RENEW");
    if (renew)
        DefaultScenarioSelect();
    // The lesson of a stored enrolment is fixed, both when correcting and when renewing.
    DBCb_LESSON->setEnabled(false);
    asRead_ = EnrolmentRead(PrpRecID);
    if (asRead_.isEmpty()) {
        // Purged by another operator since the card listed it: nothing to correct.
        messageBox(GetMessage(kMsgEnrolmentGone), Buttons::Ok, Icon::Exclamation);
        // With closing_ set, done() does not turn this into a Cancel, and PrpAction keeps its
        // value. The reject is posted with a zero timer because this runs inside the show event,
        // before the dialog has finished opening.
        closing_ = true;
        QTimer::singleShot(0, this, [this] { reject(); });
        return;
    }
    // When correcting, a row with this value in LASTEXAMTYPE keeps its type locked.
    if (!renew && asRead_.value(QStringLiteral("LASTEXAMTYPE")).toInt() == 240)
        DBCb_TYPOS_EGGR->setEnabled(false);
    // Puts the stored values in place first; a renewal then overwrites the ones that start afresh.
    rowShow();
    if (renew) {
        instance_ = EnrolmentInstanceTake();
        // The year comes from the stored date and year of study, not from the controls, so it does
        // not depend on the order in which they are filled.
        static_cast<QSpinBox *>(Text1[0])->setValue(int(RenewalYearOfStudy(
            asRead_.value(QStringLiteral("HMEG")), asRead_.value(QStringLiteral("EF")), todayDate())));
        DTP_HMEG->setDate(todayDate());
        // If the stored date is already today, setDate sends no signal and the stored semester
        // would remain; this call replaces it either way.
        DTP_HMEG_Change();
        textShow(DBCb_TYPOS_EGGR, QString::fromUtf16(kTypeRenewal));
        DBCb_TYPOS_EGGR->setEnabled(false);
        valueShow(DBCb_STATUS, Variant(QString::fromLatin1(kStatusEnrolled)));
    } else {
        Frame2->setVisible(false);
    }
}

// The stored row in the controls ("EDIT", "RENEW").
void frmS_NewLesson::rowShow()
{
    // Reads a field of the stored row by name.
    const auto v = [this](const char *f) { return asRead_.value(QString::fromLatin1(f)); };
    const QString lesson = textOf(v("MAUHMA"));
    if (DBCb_LESSON->findText(lesson) < 0)  // a lesson the school no longer lists is still the row's
        DBCb_LESSON->addItem(lesson, v("LESSON_ID").toQVariant());
    textShow(DBCb_LESSON, lesson);  // fills the teachers and the classes
    // Follows the lesson because filling the classes can change the type; the stored one has to be
    // set last to stand.
    const QString type = textOf(v("TYPOS_EGGR"));
    if (!type.isEmpty() && DBCb_TYPOS_EGGR->findText(type) < 0)  // a kind no longer offered is still the row's
        DBCb_TYPOS_EGGR->addItem(type, Variant(type).toQVariant());
    textShow(DBCb_TYPOS_EGGR, type);
    valueShow(DBCb_STATUS, v("ANEGGR"));
    valueShow(DBCb_TYPOS_AMOIBHS, v("TROPOS_PLHR_KAUHGHTH"));
    const QDate hmeg = v("HMEG").toDate();
    // Comes before the semester below: changing the date overwrites that box, and the stored
    // semester must win. A row without a valid date shows today's.
    DTP_HMEG->setDate(hmeg.isValid() ? hmeg : todayDate());
    static_cast<QSpinBox *>(Text1[0])->setValue(int(v("EF").toInt()));
    // The box takes only 1 or 2, so a missing or unexpected value reads as 1.
    static_cast<QSpinBox *>(Text1[3])->setValue(textOf(v("START_SEMESTER")).toInt() == 2 ? 2 : 1);
    static_cast<QLineEdit *>(Text1[4])->setText(textOf(v("METEGGRAFH")));
    static_cast<QLineEdit *>(Text1[2])->setText(textOf(v("PARAT_YPPO")));
    static_cast<QPlainTextEdit *>(Text1[1])->setPlainText(textOf(v("COMMENTS")));
    static_cast<QLineEdit *>(Text1[7])->setText(textOf(v("SUPERVISOR")));
    const Variant rate = v("TEACH_CRED");
    // A missing rate leaves the box empty and is not shown as 0.
    static_cast<QLineEdit *>(Text1[8])->setText(rate.isNull() || rate.isEmpty() ? QString() : rate.toString());
    Check1->setChecked(v("CALC_FROM_HERE").toBool());
    // An empty value is turned into null, since dmarkShow tests for null alone before it converts
    // the date.
    dmark_ = v("DMARK").isEmpty() ? Variant::null() : v("DMARK");
    dmarkShow();
}

// Shows dmark_ in the label and clears it when there is no valid date. An empty label also means
// that Label1_Click does nothing.
void frmS_NewLesson::dmarkShow()
{
    const QDate d = dmark_.isNull() ? QDate() : dmark_.toDate();
    Label1[10]->setText(d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

// Runs for each change of the lesson's text, by the operator or from code. Both lists depend on
// the lesson, so both are filled again.
void frmS_NewLesson::DBCb_LESSON_Change()
{
    TeachersListFill();
    SelectClasses();
}

void frmS_NewLesson::TeachersListFill()
{
    const HourglassScope hourglass;
    choicesShow(DBCb_TEACHER, EnrolmentTeacherChoices(DBCb_LESSON->currentText(), State().CurrentSchoolID), true);
    // Refilling loses the choice, so the stored teacher is selected again. A new enrolment has no
    // stored row, and a 0 is taken as no teacher, so nothing is selected for either.
    const Variant teacher = asRead_.value(QStringLiteral("KAUHGHTHS"));
    if (teacher.toInt() != 0)
        valueShow(DBCb_TEACHER, teacher);
}

void frmS_NewLesson::SelectClasses()
{
    const HourglassScope hourglass;
    const QString lesson = DBCb_LESSON->currentText().trimmed();
    std::optional<qint64> set = EnrolmentLessonClassSet(lesson, State().CurrentSchoolID);
    // A lesson without a class set gets a message and an empty class list, and the dialog goes on.
    if (!set)
        messageBox(GetMessage(kMsgEnrolmentLessonUnknown, {Variant(lesson)}), Buttons::Ok, Icon::Exclamation);
    choicesShow(DBCb_CLASS, set ? EnrolmentClassChoices(*set) : QList<EnrolmentChoice>(), false);
    valueShow(DBCb_CLASS, asRead_.value(QStringLiteral("TAJH")));
    // The new list can leave the index where it was, and then no signal comes; the direct call
    // makes sure the type and classChanged_ match the class now shown.
    DBCb_CLASS_Change();
}

void frmS_NewLesson::DBCb_CLASS_Change()
{
    // The class of this name brings the type of the same name with it. It works one way: choosing
    // another class later leaves the type as it is.
    if (DBCb_CLASS->currentText() == QString::fromUtf16(kTypeUnderPlacement))
        textShow(DBCb_TYPOS_EGGR, QString::fromUtf16(kTypeUnderPlacement));
    // Compares with the stored class, not the previous choice, so going back to the original class
    // is judged against the row again. With no class chosen an empty text is compared. Save_Click
    // uses the result for its message.
    if (PrpAction == QLatin1String("EDIT") && !asRead_.isEmpty())
        classChanged_ = EnrolmentClassChanged(textOf(choiceValue(DBCb_CLASS).value_or(Variant())),
                                              asRead_.value(QStringLiteral("TAJH")));
}

// Overwrites the semester at each change of date, a hand-set one included, so code with a semester
// of its own must set it after the date.
void frmS_NewLesson::DTP_HMEG_Change()
{
    static_cast<QSpinBox *>(Text1[3])->setValue(SchoolMonthNumber(DTP_HMEG->date()));
}

void frmS_NewLesson::Check1_Click()
{
    Text1[8]->setEnabled(Check1->isChecked());
}

// Rebuilds the choices from the list box, so the position returned fits the entries as they stand
// there.
void frmS_NewLesson::DefaultScenarioSelect()
{
    QList<EnrolmentChoice> scenarios;
    for (int i = 0; i < Dt_DebtScenes->count(); ++i)
        scenarios.append({Dt_DebtScenes->itemText(i), Variant::fromQVariant(Dt_DebtScenes->itemData(i))});
    Dt_DebtScenes->setCurrentIndex(EnrolmentDefaultScenario(scenarios, SettingGet(QStringLiteral("DefaultDebtScenario"))));
    // Written by hand as well, because choosing the entry that is already current sends no signal.
    Label1[18]->setText(Dt_DebtScenes->currentText());
}

void frmS_NewLesson::Label1_Click(int index)
{
    // Only the withdrawal date answers a click, and only when it shows one: a date can be changed
    // here but not entered for the first time.
    if (index != 10 || Label1[10]->text().isEmpty())
        return;
    dmark_ = Variant(WithdrawalDateAsk(this, dmark_.toDate()));
    dmarkShow();
    Form_Activate();  // the dialog is active again; the preparation does not run twice
}

// Gives the text of a numbered box whatever its kind. An empty place in Text1 fails all three
// casts and gives an empty text.
QString frmS_NewLesson::textOfBox(int index) const
{
    QWidget *w = Text1.value(index);
    if (auto *l = qobject_cast<QLineEdit *>(w))
        return l->text();
    if (auto *s = qobject_cast<QSpinBox *>(w))
        return s->text();
    if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        return p->toPlainText();
    return QString();
}

// Collects the tagged controls by caption, lets EnrolmentRequiredFailing choose the ones that fail
// and turns their labels red. The captions serve as keys, so two tagged controls must not share
// one.
bool frmS_NewLesson::RequiredFieldsCheck()
{
    QMap<QString, QString> texts;
    for (QComboBox *c : {DBCb_LESSON, DBCb_CLASS, DBCb_TEACHER, DBCb_TYPOS_EGGR, DBCb_STATUS, DBCb_TYPOS_AMOIBHS})
        texts.insert(c->property("Tag").toString(), c->currentText().trimmed());
    for (int i = 0; i < Text1.size(); ++i)
        if (Text1[i] && Text1[i]->property("Tag").isValid())
            texts.insert(Text1[i]->property("Tag").toString(), textOfBox(i).trimmed());
    const QStringList failing = EnrolmentRequiredFailing(texts);
    // Goes through all the labels, not just the failing ones, so that red left from an earlier
    // attempt is taken off again.
    for (QLabel *l : Label1)
        if (l)
            l->setStyleSheet(failing.contains(l->text()) ? QStringLiteral("color: rgb(255, 0, 0);") : QString());
    return failing.isEmpty();
}

// Takes a copy of the controls and the stored row for the save. A list with nothing valid chosen
// leaves its field at the default of EnrolmentEntry, while the text fields hold what is shown.
EnrolmentEntry frmS_NewLesson::entry() const
{
    EnrolmentEntry e;
    e.action = PrpAction;
    e.ethsiaId = PrpRecID;
    e.asRead = asRead_;
    e.agm = StudentAGM;
    e.masterId = StudentID;
    e.instance = instance_;
    e.lessonText = DBCb_LESSON->currentText();
    if (const auto v = choiceValue(DBCb_LESSON))
        e.lessonValue = v->toInt();
    e.classText = DBCb_CLASS->currentText();
    if (const auto v = choiceValue(DBCb_CLASS))
        e.classValue = v->toString();
    e.typeText = DBCb_TYPOS_EGGR->currentText();
    if (const auto v = choiceValue(DBCb_STATUS))
        e.statusValue = v->toString();
    if (const auto v = choiceValue(DBCb_TEACHER))
        e.teacher = v->toInt();
    if (const auto v = choiceValue(DBCb_TYPOS_AMOIBHS))
        e.payMode = v->toInt();
    e.hmeg = DTP_HMEG->date();
    e.dmark = dmark_;
    e.ef = textOfBox(0);
    e.startSemester = textOfBox(3);
    e.previousSchool = textOfBox(4);
    e.ministryRemarks = textOfBox(2);
    e.comments = textOfBox(1);
    e.supervisor = textOfBox(7);
    e.teacherRate = textOfBox(8);
    e.rateFromHere = Check1->isChecked();
    if (const auto v = choiceValue(Dt_DebtScenes))
        e.sceneId = v->toInt();
    e.classChanged = classChanged_;
    return e;
}

// Checks, saves, reports, then lets the charges be edited before the students' form is refreshed.
// Until the save succeeds the operator's entries stay in the window.
void frmS_NewLesson::Save_Click()
{
    if (!RequiredFieldsCheck())
        return;
    auto *rate = static_cast<QLineEdit *>(Text1[8]);
    // The checked rate goes back into the box before entry() reads it, so the saved rate is the
    // one the operator sees.
    rate->setText(EnrolmentRateChecked(rate->text()));
    const EnrolmentEntry e = entry();
    const EnrolmentSaveOutcome out = EnrolmentSave(e, kSaveWaitMs);
    if (out.result != EnrolmentSaveOutcome::Saved) {
        messageBox(out.message, Buttons::Ok, Icon::Exclamation);
        // With the row gone another attempt has nothing to write to, so the window closes; after
        // other failures it stays open for a new try.
        if (out.result == EnrolmentSaveOutcome::Gone) {
            closing_ = true;
            reject();
        }
        return;
    }
    if (!out.mismatch.isEmpty())
        messageBox(out.mismatch);
    if (out.rewritten)
        messageBox(GetMessage(265), Buttons::Ok, Icon::Information);
    if (PrpAction == QLatin1String("EDIT") && e.classChanged)
        messageBox(GetMessage(100), Buttons::Ok, Icon::Information);
    // A new or renewed enrolment goes straight on to its charges. The id comes from the save's
    // outcome, because PrpRecID still holds what the caller passed in.
    if (PrpAction != QLatin1String("EDIT"))
        DebtEditShow(this, PrpAction, GetSQL(14, {Variant(out.ethsiaId), out.agm}),
                     QStringLiteral(" - ") + e.lessonText);
    // The refreshes wait until the debt editor has closed, so the lists include what was changed
    // there.
    LessonsRefresh();
    DebtsRefresh();
    closing_ = true;
    accept();
}

void frmS_NewLesson::cmdAddDebt_Click()
{
    if (!OperationAllowed(90, true))
        return;
    const Answer a = messageBox(QStringLiteral("Θα δημιουργηθεί ένας επιπλέον πίνακας χρεώσεων σύμφωνα με το ισχύον "
                                               "σενάριο χρεώσεων.\r\nΝα συνεχίσω;"),
                                Buttons::YesNo, Icon::Question, QStringLiteral("Δημιουργία επιπλέον πίνακα χρεώσεων"), 2);
    if (a != Answer::Yes)
        return;
    // Student and lesson come from the stored row, so unsaved changes in the controls do not
    // affect the new charges.
    const Variant agm = asRead_.value(QStringLiteral("AGM"));
    const qint64 lessonId = asRead_.value(QStringLiteral("LESSON_ID")).toInt();
    try {
        EnrolmentExtraChargesAdd(agm, PrpRecID, lessonId, SettingGet(QStringLiteral("DefaultDebtScenario")).toInt());
    } catch (const platform::Error &err) {
        // After an error neither the debt editor nor the refresh runs.
        messageBox(err.description(), Buttons::Ok, Icon::Exclamation);
        return;
    }
    DebtEditShow(this, PrpAction, GetSQL(14, {Variant(PrpRecID), agm}), QStringLiteral(" - ") + DBCb_LESSON->currentText());
    DebtsRefresh();
}

void frmS_NewLesson::Cancel_Click()
{
    // NewLessonShow returns this value, which is how its caller learns that the operator
    // cancelled.
    PrpAction = QStringLiteral("CANCEL");
    closing_ = true;
    reject();
}

// accept() and reject() both arrive here. A call without closing_ goes to Cancel_Click, which sets
// it and calls reject(), so the second pass reaches the base class and the position is kept once.
void frmS_NewLesson::done(int result)
{
    // The window has no close box: it closes through its buttons (and Enter and Esc, which
    // press Cancel) only.
    if (!closing_) {
        Cancel_Click();
        return;
    }
    FormPositionKeep(this, true);
    QDialog::done(result);
}

bool frmS_NewLesson::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label1.value(10) && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        runHandler(this, "Label1_Click", [this] { Label1_Click(10); });
        // The click is used up here and does not reach the label.
        return true;
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // The withdrawal label is watched too but is not in Text1, so it gives -1 and is left
        // alone. Focus events still go on to the box itself.
        const int index = int(Text1.indexOf(static_cast<QWidget *>(watched)));
        if (index >= 0)
            ControlFocusHighlight(Text1, index, event->type() == QEvent::FocusIn);
    }
    return QDialog::eventFilter(watched, event);
}

// Blocks until the dialog has closed. The result is "CANCEL" after a cancel and otherwise the
// action passed in, which is also what comes back when the row was found to be gone.
QString NewLessonShow(QWidget *parent, const QString &action, qint64 ethsiaId)
{
    frmS_NewLesson dialog(parent);
    dialog.PrpAction = action;
    dialog.PrpRecID = ethsiaId;
    dialog.exec();
    return dialog.PrpAction;
}

}  // namespace varto
