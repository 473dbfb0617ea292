/*
 * Enters or corrects one absence of a teacher, as a deduction or, with PrpBonus, as an extra
 * payment, for either a lesson or a group. The first show runs Form_Activate, which takes the
 * teacher from the main window, reads the row into asRead_ for EDIT or proposes the current date
 * and time, and fills the list of choices. Save_Click checks the boxes, builds an entry and passes
 * it with asRead_ to AbsenceSave, then refreshes the main window's list. PrpAction, PrpBonus and
 * PrpRecID must be set before the dialog is shown.
 */
#include "teachers/frmK_AbsEdit.h"

#include "core/messages_counters.h"
#include "core/working_state.h"
#include "lib/form_helpers.h"
#include "platform/os/clock.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"
#include "teachers/entry_boxes.h"
#include "teachers/frmK_Main.h"
#include "teachers/teachers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace varto {

using namespace platform::ui;

namespace {

QString textOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

// A stored time shown "hh:mm"; a text that is no time stays as it is.
QString timeShown(const Variant &v)
{
    // The check of the "From" column serves both times, start and end.
    const AbsenceCellValue t = AbsenceCellCheck(QStringLiteral("From"), textOf(v));
    return t.ok ? t.value.toString() : textOf(v);
}

}  // namespace

frmK_AbsEdit::frmK_AbsEdit(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    FormBuilder b(this, "frmK_AbsEdit", QStringLiteral("Απουσίες"), 6000, 4380);
    setProperty("BorderStyle", 1);
    Frame1 = b.add<QGroupBox>("Frame1", QStringLiteral("Η καταχώρηση αναφέρεται σε:"), {120, 120, 5760, 1200});
    // Both buttons share Frame1 as parent, which makes them exclusive: checking one unchecks the
    // other, so reading Option1[1] alone tells lesson from group.
    Option1 = {b.add<QRadioButton>("Option1", 0, QStringLiteral("Μάθημα"), {240, 330, 1500, 285}, Frame1),
               b.add<QRadioButton>("Option1", 1, QStringLiteral("Ομάδα"), {1900, 330, 1500, 285}, Frame1)};
    Option1[0]->setChecked(true);
    DBCb1 = b.add<QComboBox>("DBCb1", QString(), {240, 720, 5280, 315}, Frame1);
    DBCb1->setProperty("controlType", QStringLiteral("DBCombo"));
    DBCb1->setEditable(true);
    // Typed text must not become a list item, because the combo's index is used as a position in
    // choices_.
    DBCb1->setInsertPolicy(QComboBox::NoInsert);

    const auto label = [&](const QString &caption, int top) {
        // The index is the list's size before the append: the date label gets 0 and the labels of
        // the four boxes 1 to 4, while the boxes themselves are Text1 0 to 3.
        Label1.append(b.add<QLabel>("Label1", int(Label1.size()), caption, {120, top + 30, 1300, 285}));
    };
    label(QStringLiteral("Ημερομηνία"), 1500);
    DTPicker1 = b.add<QDateEdit>("DTPicker1", QString(), {1500, 1500, 1800, 315});
    DTPicker1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DTPicker1->setCalendarPopup(true);
    const struct {
        const char *caption;
        int top, width, maxLength;
    } boxes[] = {{"Από", 1920, 900, 5}, {"Έως", 2340, 900, 5}, {"Ποσόν", 2760, 1500, 10}, {"Αιτία", 3180, 4380, 50}};
    for (const auto &box : boxes) {
        label(QString::fromUtf8(box.caption), box.top);
        auto *t = b.add<QLineEdit>("Text1", int(Text1.size()), QString(), {1500, box.top, box.width, 315});
        t->setMaxLength(box.maxLength);
        Text1.append(t);
    }
    Save = b.add<QPushButton>("Save", QStringLiteral("Αποθήκευση"), {2460, 3780, 1600, 450});
    Cancel = b.add<QPushButton>("Cancel", QStringLiteral("Άκυρο"), {4260, 3780, 1600, 450});
    b.enterEsc(nullptr, Cancel);
    setFixedSize(size());

    // Connected to clicked, which setChecked does not emit, so AbsenceListPrepare can choose the
    // group option without running Option1_Click.
    for (int i = 0; i < 2; ++i)
        connectHandler(Option1[i], &QRadioButton::clicked, this, "Option1_Click", [this, i] { Option1_Click(i); });
    connectHandler(Save, &QPushButton::clicked, this, "Save_Click", [this] { Save_Click(); });
    connectHandler(Cancel, &QPushButton::clicked, this, "Cancel_Click", [this] { Cancel_Click(); });
    // Index 2 is the amount box. The call needs the filled list, so it follows the loop above.
    EntryArrayConnect(Text1, {2});
}

frmK_AbsEdit::~frmK_AbsEdit() = default;

void frmK_AbsEdit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    MousePointerSet(kPointerDefault);
    // Only the first show fills the boxes; a later one would overwrite what the operator has
    // typed.
    if (!opened_) {
        opened_ = true;
        runHandler(this, "Form_Activate", [this] { Form_Activate(); });
    }
}

void frmK_AbsEdit::Form_Activate()
{
    if (frmK_Main *list = TeachersMainInstance())
        teachCode_ = list->TeacherCode();
    const QString kind = PrpBonus ? QStringLiteral(" Πρόσθετης αμοιβής") : QStringLiteral(" Μειώσεως");
    // Any other value of PrpAction counts as a new entry, here and in Save_Click.
    if (PrpAction == QLatin1String("EDIT")) {
        setWindowTitle(QStringLiteral("Διόρθωση") + kind);
        asRead_ = AbsenceRead(State().BranchDBPath, PrpRecID);
        if (asRead_.isEmpty()) {
            // Removed for good by another program since the list was read: nothing to correct.
            messageBox(GetMessage(kMsgEntryGone), Buttons::Ok, Icon::Exclamation);
            // This runs inside showEvent, so the closing is put off until the dialog has finished
            // opening.
            DialogCloseLater(this);
            return;
        }
        Text1[0]->setText(timeShown(asRead_.value(QStringLiteral("From"))));
        Text1[1]->setText(timeShown(asRead_.value(QStringLiteral("To"))));
        const Variant amount = asRead_.value(QStringLiteral("POSON"));
        Text1[2]->setText(amount.isNull() || amount.isEmpty() ? QString() : amount.toMoney().toGreekText());
        Text1[3]->setText(textOf(asRead_.value(QStringLiteral("AITIA"))));
        const Variant date = asRead_.value(QStringLiteral("Date"));
        // A row without a valid date proposes today.
        DTPicker1->setDate(date.isDate() ? date.toDate() : platform::os::now().date());
    } else {
        setWindowTitle(QStringLiteral("Προσθήκη") + kind);
        const QString now = platform::os::now().time().toString(QStringLiteral("hh:mm"));
        Text1[0]->setText(now);
        Text1[1]->setText(now);
        DTPicker1->setDate(platform::os::now().date());
    }
    AmountBoxShow(Text1[2], false);
    AbsenceListPrepare();
    DBCb1->setFocus();
}

void frmK_AbsEdit::AbsenceListPrepare()
{
    // For a new entry asRead_ is empty, so the default false applies and the lesson option set in
    // the constructor stays.
    if (asRead_.value(QStringLiteral("ISGROUP"), Variant(false)).toBool())
        Option1[1]->setChecked(true);
    listFill();
}

// Loads the teacher's lessons or groups in the current school, by the checked option, and shows
// the name stored in the row. A name the list lacks still appears as text, but it does not pass
// the check on saving until a listed one is chosen.
void frmK_AbsEdit::listFill()
{
    const bool groups = Option1[1]->isChecked();
    choices_ = AbsenceListChoices(State().BranchDBPath, teachCode_, State().CurrentSchoolID, groups);
    ChoicesFill(DBCb1, choices_, false);
    const QString name = textOf(asRead_.value(QStringLiteral("MAUHMA")));
    const int at = ListChoiceOf(choices_, name);
    DBCb1->setCurrentIndex(at);
    // Must follow setCurrentIndex, which replaces the edit text with that of the chosen item.
    DBCb1->setEditText(name);
}

void frmK_AbsEdit::Option1_Click(int)
{
    // After a switch the list is read for the other kind, and the box ends up with the row's
    // stored name, or empty for a new entry.
    DBCb1->setEditText(QString());
    listFill();
}

// Shows every message the check returns, not just the first, and lets the save go on only when
// there is none. The amount box takes back the text the check produced, even when the check fails.
bool frmK_AbsEdit::AbsenceEntryValidate()
{
    const bool chosen = ListChoiceOf(choices_, DBCb1->currentText(), DBCb1->currentIndex()) >= 0;
    const AbsenceCheck check = AbsenceEntryCheck(Text1[2]->text(), chosen, Text1[0]->text(), Text1[1]->text());
    Text1[2]->setText(check.amountText);
    for (long message : check.messages)
        messageBox(GetMessage(message), Buttons::Ok);
    return check.messages.isEmpty();
}

void frmK_AbsEdit::Save_Click()
{
    if (!AbsenceEntryValidate())
        return;
    // Run again to get the parsed times and amount, now from the amount text that the validation
    // wrote back. The choice may be passed as true because validation has already confirmed it;
    // the at() below relies on that too, since it needs a valid index.
    const AbsenceCheck check = AbsenceEntryCheck(Text1[2]->text(), true, Text1[0]->text(), Text1[1]->text());
    const ListChoice chosen = choices_.at(ListChoiceOf(choices_, DBCb1->currentText(), DBCb1->currentIndex()));
    AbsenceEntry entry;
    entry.teachCode = teachCode_;
    entry.isGroup = Option1[1]->isChecked();
    // The chosen id goes into one of two fields and the other gets 0: a group with id 12 gives
    // kEtId 0 and lessonId 12, a lesson with id 12 the reverse.
    entry.kEtId = entry.isGroup ? 0 : chosen.id;
    entry.lessonId = entry.isGroup ? chosen.id : 0;
    entry.name = chosen.text;
    entry.date = DTPicker1->date();
    entry.from = check.from;
    entry.to = check.to;
    entry.amount = check.amount;
    entry.reason = Text1[3]->text();
    entry.bonus = PrpBonus;
    const bool isNew = PrpAction != QLatin1String("EDIT");
    // asRead_ holds the row as it was when the dialog opened and is empty for a new entry.
    const RowSaveOutcome out =
        AbsenceSave(State().BranchDBPath, isNew ? QStringLiteral("NEW") : QStringLiteral("EDIT"), PrpRecID, entry, asRead_);
    // On false the dialog stays open with everything typed still in place.
    if (!SaveOutcomeShow(this, out.result, kMsgEntryChangedMeanwhile, kMsgEntryGone))
        return;
    // The list is refreshed before the dialog closes and gets the id returned by the save, since
    // PrpRecID does not name a new row.
    if (frmK_Main *list = TeachersMainInstance())
        list->AbsenceListRefresh(PrpBonus, out.id);
    accept();
}

void frmK_AbsEdit::Cancel_Click()
{
    // Leaves the word in PrpAction, where the caller can read it after the dialog has closed.
    PrpAction = QStringLiteral("CANCEL");
    reject();
}

}  // namespace varto
