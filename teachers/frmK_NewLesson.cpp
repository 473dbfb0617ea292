/*
 * Builds the dialog for one lesson of a teacher, fills it when first shown and saves the entry.
 * Form_Load fills the three choice lists before Form_Activate selects in them; Form_Activate also
 * takes the teacher from the main window and, for a correction, keeps the row as read in asRead_.
 * Save_Click checks the entry, gathers it into a LessonEntry and passes it with asRead_ to
 * LessonSave, then has the main window's lesson list move to the saved row. The five amount boxes
 * are tied to their fields by position, in the order of LessonAmountFields.
 */
#include "teachers/frmK_NewLesson.h"

#include "core/messages_counters.h"
#include "core/working_state.h"
#include "lib/form_helpers.h"
#include "lib/text_utils.h"
#include "platform/db/data_source.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"
#include "teachers/entry_boxes.h"
#include "teachers/frmK_Main.h"
#include "teachers/teacher_lessons.h"
#include "teachers/teachers.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace varto {

using namespace platform::ui;

namespace {

// Serves as the caption of the lesson label, the Tag of its list and the name passed to
// LabelsMarkFailing; sharing one constant keeps the three equal.
const QString kLessonTag = QStringLiteral("Μάθημα");

// Null and empty values both give an empty text.
QString textOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

}  // namespace

// With these flags the title bar has no close button, which leaves the dialog's own buttons and
// the keyboard for closing it.
frmK_NewLesson::frmK_NewLesson(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    FormBuilder b(this, "frmK_NewLesson", QString(), 7200, 7140);
    setProperty("BorderStyle", 1);
    // Numbers the labels in order of creation; without a container the label is placed on the
    // dialog itself.
    const auto label = [&](const QString &caption, const QRect &twips, QWidget *container = nullptr) {
        QLabel *l = b.add<QLabel>("Label1", int(Label1.size()), caption, twips, container);
        Label1.append(l);
        return l;
    };
    // Makes a choice list with its label, the label 30 twips lower than the list.
    const auto list = [&](const char *name, const QString &caption, int top) {
        label(caption, {120, top + 30, 1800, 285});
        auto *c = b.add<QComboBox>(name, QString(), {2000, top, 5060, 315});
        c->setProperty("controlType", QStringLiteral("DBCombo"));
        return c;
    };
    DBCb_LESSON = list("DBCb_LESSON", kLessonTag, 120);
    DBCb_LESSON->setProperty("Tag", kLessonTag);
    DBCb_Rank = list("DBCb_Rank", QStringLiteral("Τίτλος"), 540);
    DBCb_Rank->setProperty("DataField", QStringLiteral("TITLOS"));
    DBCb_SuperVisor = list("DBCb_SuperVisor", QStringLiteral("Επιβλέπων"), 960);
    DBCb_SuperVisor->setProperty("DataField", QStringLiteral("EPIBLEPVN"));
    label(QStringLiteral("Αρ. και ημ/νία εγκρίσεως ΥπΠο"), {120, 1410, 6900, 285});
    txtArYpPo = b.add<QTextEdit>("txtArYpPo", QString(), {120, 1710, 6940, 600});
    txtArYpPo->setAcceptRichText(false);
    // Tab moves on to the next control instead of typing a tab into the text.
    txtArYpPo->setTabChangesFocus(true);
    txtArYpPo->setProperty("DataField", QStringLiteral("YPPO_REGIST"));

    Frame1 = b.add<QGroupBox>("Frame1", QStringLiteral("Αμοιβή"), {120, 2430, 6940, 1980});
    // The count of boxes made so far is both the control's index and the position of its field, so
    // the order of the five calls below decides which field a box edits: hour, student, basic
    // salary, percentage, monthly sum. The append must come last, as it moves the count on to the
    // next field.
    const auto amount = [&](const QString &caption, const QRect &labelTwips, const QRect &boxTwips, QWidget *frame) {
        label(caption, labelTwips, frame);
        auto *t = b.add<QLineEdit>("Text1", int(Text1.size()), QString(), boxTwips, frame);
        t->setProperty("DataField", LessonAmountFields().at(Text1.size()));
        t->setMaxLength(15);
        Text1.append(t);
    };
    amount(QStringLiteral("Ανά ώρα"), {120, 330, 1500, 285}, {1700, 300, 1300, 315}, Frame1);
    amount(QStringLiteral("Ανά μαθητή"), {120, 750, 1500, 285}, {1700, 720, 1300, 315}, Frame1);
    amount(QStringLiteral("Βασικός μισθός"), {120, 1170, 1500, 285}, {1700, 1140, 1300, 315}, Frame1);
    // Lies inside Frame1, so its position is relative to that frame.
    Frame2 = b.add<QGroupBox>("Frame2", QStringLiteral("Κρατήσεις"), {3300, 240, 3500, 1320}, Frame1);
    amount(QStringLiteral("Ποσοστό %"), {120, 330, 1500, 285}, {1700, 300, 1300, 315}, Frame2);
    amount(QStringLiteral("€  το μήνα"), {120, 750, 1500, 285}, {1700, 720, 1300, 315}, Frame2);

    label(QStringLiteral("Σημειώσεις για το μάθημα"), {120, 4530, 6900, 285});
    Text2.append(b.add<QTextEdit>("Text2", 0, QString(), {120, 4830, 6940, 1500}));
    Text2[0]->setAcceptRichText(false);
    Text2[0]->setTabChangesFocus(true);
    Text2[0]->setLineWrapMode(QTextEdit::NoWrap);
    Text2[0]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text2[0]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text2[0]->setProperty("DataField", QStringLiteral("COMMENTS"));

    Save = b.add<QPushButton>("Save", QStringLiteral("Αποθήκευση"), {3660, 6510, 1600, 450});
    Cancel = b.add<QPushButton>("Cancel", QStringLiteral("Άκυρο"), {5460, 6510, 1600, 450});
    b.enterEsc(nullptr, Cancel);
    setFixedSize(size());

    connectHandler(Save, &QPushButton::clicked, this, "Save_Click", [this] { Save_Click(); });
    connectHandler(Cancel, &QPushButton::clicked, this, "Cancel_Click", [this] { Cancel_Click(); });
    EntryArrayConnect(Text1, {0, 1, 2, 3, 4});
}

frmK_NewLesson::~frmK_NewLesson() = default;

// The pointer is reset at every show, but loading happens once: the flags are set before the
// handlers run, so a later show event does not replace what was typed.
void frmK_NewLesson::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    MousePointerSet(kPointerDefault);
    if (!loaded_) {
        loaded_ = true;
        runHandler(this, "Form_Load", [this] { Form_Load(); });
    }
    if (!opened_) {
        opened_ = true;
        runHandler(this, "Form_Activate", [this] { Form_Activate(); });
    }
}

// The lessons offered depend on the current school; titles and supervisors are read for the branch
// as a whole.
void frmK_NewLesson::Form_Load()
{
    const QString db = State().BranchDBPath;
    ChoicesFill(DBCb_LESSON, SchoolLessonChoices(db, State().CurrentSchoolID), true);
    ChoicesFill(DBCb_Rank, RankChoices(db), true);
    ChoicesFill(DBCb_SuperVisor, SupervisorChoices(db), true);
}

// The teacher's code is taken once, here, and Save_Click uses this copy, so the lesson goes to the
// teacher who was current when the dialog opened.
void frmK_NewLesson::Form_Activate()
{
    QString teacher;
    if (frmK_Main *list = TeachersMainInstance()) {
        teachCode_ = list->TeacherCode();
        const platform::db::DataSource *m = list->Dt_K_Master;
        const int r = m->currentRow();
        // With an empty teachers' list there is no row to read a name from, and the title begins
        // without one.
        if (teachCode_ != kNoTeacherCode && r >= 0)
            teacher = LessonTeacherLabel(textOf(m->value(r, QStringLiteral("EPVNYMO"))),
                                         textOf(m->value(r, QStringLiteral("PATRVNYMO"))),
                                         textOf(m->value(r, QStringLiteral("ONOMA"))));
    }
    if (PrpAction == QLatin1String("EDIT")) {
        setWindowTitle(teacher + QStringLiteral(" / Διόρθωση στοιχείων μαθήματος"));
        // An existing row keeps its lesson; the disabled list also makes the focus go to the title
        // list at the end.
        DBCb_LESSON->setEnabled(false);
        asRead_ = LessonRead(State().BranchDBPath, PrpRecID);
        if (asRead_.isEmpty()) {
            // Removed for good by another program since the list was read: nothing to correct.
            messageBox(GetMessage(kMsgEntryGone), Buttons::Ok, Icon::Exclamation);
            // The handler is still running inside the show event, so the closing is put off.
            DialogCloseLater(this);
            return;
        }
        const QString lesson = textOf(asRead_.value(QStringLiteral("MAUHMA")));
        // A lesson that the school no longer lists is still the row's lesson.
        if (DBCb_LESSON->findText(lesson) < 0)
            DBCb_LESSON->addItem(lesson, QVariant());
        // The row holds its lesson as text, so it is found by text; the entry added above makes
        // sure that there is one to find.
        DBCb_LESSON->setCurrentIndex(DBCb_LESSON->findText(lesson));
        ChoiceShow(DBCb_Rank, asRead_.value(QStringLiteral("TITLOS")));
        ChoiceShow(DBCb_SuperVisor, asRead_.value(QStringLiteral("EPIBLEPVN")));
        txtArYpPo->setPlainText(textOf(asRead_.value(QStringLiteral("YPPO_REGIST"))));
        Text2[0]->setPlainText(textOf(asRead_.value(QStringLiteral("COMMENTS"))));
        for (int i = 0; i < Text1.size(); ++i) {
            // A null amount leaves the box empty, to keep it distinct from a stored zero until the
            // formatting below.
            const Variant v = asRead_.value(LessonAmountFields().at(i));
            Text1[i]->setText(v.isNull() || v.isEmpty() ? QString() : v.toMoney().toGreekText());
        }
    } else {
        setWindowTitle(teacher + QStringLiteral(" / Εγγραφή νέου μαθήματος"));
    }
    // Runs for a new lesson too, when the boxes are still empty.
    LessonAmountsFormat();
    (DBCb_LESSON->isEnabled() ? static_cast<QWidget *>(DBCb_LESSON) : DBCb_Rank)->setFocus();
}

void frmK_NewLesson::LessonAmountsFormat()
{
    for (QLineEdit *t : Text1)
        AmountBoxShow(t, false);
}

// Only a missing lesson blocks the save. The amounts are put through LessonAmountChecked and
// written back to their boxes, even when the lesson is missing, and Save_Click then reads the
// corrected texts.
bool frmK_NewLesson::LessonEntryValidate()
{
    // A lesson of nothing but spaces counts as missing.
    const bool valid = !TextTrim(DBCb_LESSON->currentText()).isEmpty();
    LabelsMarkFailing(Label1, valid ? QStringList() : QStringList{kLessonTag});
    for (QLineEdit *t : Text1)
        t->setText(LessonAmountChecked(t->text()));
    return valid;
}

// Relies on LessonEntryValidate having rewritten the amounts before they are read. If the check or
// the save fails, the dialog stays open with its entries.
void frmK_NewLesson::Save_Click()
{
    if (!LessonEntryValidate())
        return;
    LessonEntry entry;
    // Taken as text, because a lesson added to the list by Form_Activate has no id.
    entry.lesson = DBCb_LESSON->currentText();
    entry.rank = ChoiceId(DBCb_Rank);
    // No supervisor is passed as 0, whereas a title not chosen stays without a value.
    entry.supervisor = ChoiceId(DBCb_SuperVisor).value_or(0);
    entry.approval = txtArYpPo->toPlainText();
    entry.comments = Text2[0]->toPlainText();
    // Appended in the order of the boxes, which is that of LessonAmountFields; a text that cannot
    // be read becomes a default Money, so the list keeps its five places.
    for (QLineEdit *t : Text1)
        entry.amounts.append(AmountTextRead(t->text()).value_or(Money()));
    const bool isNew = PrpAction != QLatin1String("EDIT");
    const RowSaveOutcome out =
        LessonSave(State().BranchDBPath, isNew ? QStringLiteral("NEW") : QStringLiteral("EDIT"), PrpRecID, teachCode_,
                   State().CurrentBranchID, State().CurrentSchoolID, entry, asRead_);
    if (!SaveOutcomeShow(this, out.result, kMsgEntryChangedMeanwhile, kMsgEntryGone))
        return;
    // The id comes from the outcome, because a new row has none before it is saved.
    if (frmK_Main *list = TeachersMainInstance())
        list->LessonListRefresh(out.id);
    accept();
}

// Overwrites PrpAction, so the caller can tell a cancelled dialog from a saved one.
void frmK_NewLesson::Cancel_Click()
{
    PrpAction = QStringLiteral("CANCEL");
    reject();
}

}  // namespace varto
