/*
 * Builds the group dialog in code, fills it when it is first shown and hands the checked entry to
 * GroupSave. Form_Load prepares lists and default dates before the window appears; Form_Activate
 * runs after it and either starts a blank entry or copies the row from GroupRead into the
 * controls. That row stays in asRead_ and goes back to GroupSave beside the new entry. Saving runs
 * through GroupEntryValidate, which may rewrite the boxes, so the entry is collected from them
 * afterwards. PrpAction, PrpRecID and PrpName must be set before the dialog is shown, since the
 * opening work reads them.
 */
#include "teachers/frmGR_AddEdit.h"

#include "core/form_positions.h"
#include "core/messages_counters.h"
#include "core/school_calendar.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "lib/stored_sql.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"
#include "teachers/entry_boxes.h"
#include "teachers/frmGR_Main.h"
#include "teachers/groups.h"
#include "teachers/teachers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace varto {

using namespace platform::ui;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

namespace {

const QString kCaption = QStringLiteral("Ομάδα ή Κατηγορία σπουδαστών");

// Null and empty both give an empty text, so callers have one case to test.
QString textOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

// Fills a list with an empty entry and the rows of the query: the text shown and the value kept.
void listFill(QComboBox *list, const BoundSql &q, const char *shown, const char *kept)
{
    list->clear();
    // The empty entry has to stay at index 0, because listShow selects that index for an empty
    // value.
    list->addItem(QString(), QVariant());
    Database db = OpenDB(State().BranchDBPath, false, true);
    Recordset rs = db.openRecordset(q.sql, RecordsetType::ForwardOnly, q.params);
    for (; !rs.eof(); rs.moveNext()) {
        const QString text = textOf(rs.value(QString::fromLatin1(shown)));
        const QString value = textOf(rs.value(QString::fromLatin1(kept)));
        // A value already in the list is skipped, so of several rows with the same value the first
        // in query order gives the text.
        if (list->findData(value) < 0)
            list->addItem(text, value);
    }
}

// Shows the entry that keeps the value; a stored value that the list no longer offers is added,
// so that a save does not lose it unseen.
void listShow(QComboBox *list, const QString &value)
{
    if (value.isEmpty()) {
        list->setCurrentIndex(0);
        return;
    }
    int at = list->findData(value);
    // The added entry shows the stored value itself, so a teacher the query no longer returns
    // appears as a bare code. addItem appends: with 5 entries at indexes 0 to 4 the new one gets
    // count() - 1 = 5.
    if (at < 0) {
        list->addItem(value, value);
        at = list->count() - 1;
    }
    list->setCurrentIndex(at);
}

// Gives the kept value, not the text shown. The empty entry holds an invalid QVariant, which turns
// into an empty string just as having no current entry does.
QString listValue(const QComboBox *list)
{
    return list->currentIndex() < 0 ? QString() : list->currentData().toString();
}

}  // namespace

// The window flags leave a title bar without a close box. Building the controls touches no
// database; the lists are filled in Form_Load.
frmGR_AddEdit::frmGR_AddEdit(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // Rectangles below are left, top, width and height, counted from the parent named last, or
    // from the form when none is named.
    FormBuilder b(this, "frmGR_AddEdit", kCaption, 7800, 7260);
    fraKind = b.add<QGroupBox>("fraKind", QStringLiteral("Τύπος καταχώρησης"), {120, 60, 7560, 780});
    // The positions matter: the rest of the code takes index 0 for a group and 1 for a category.
    // Qt makes radio buttons with the same parent exclusive, so checking one clears the other.
    optKind = {b.add<QRadioButton>("optKind", 0, QStringLiteral("Ομάδα"), {180, 300, 1100, 285}, fraKind),
               b.add<QRadioButton>("optKind", 1, QStringLiteral("Κατηγορία"), {1320, 300, 1300, 285}, fraKind)};
    chkAllSchools = b.add<QCheckBox>("chkAllSchools", QStringLiteral("αναφέρεται σε όλες τις σχολές"), {2700, 180, 3500, 285}, fraKind);
    chkCancellation = b.add<QCheckBox>("chkCancellation", QStringLiteral("λύση στο τέλος του έτους"), {2700, 450, 3500, 285}, fraKind);
    chkCancellation->setToolTip(QStringLiteral("Τα μέλη της ομάδας αποδεσμεύονται κατά τη διαδικασία του νέου σχολικού έτους"));

    b.add<QLabel>("lblName", QStringLiteral("Περιγραφή :"), {120, 990, 1200, 285});
    txtName = b.add<QLineEdit>("txtName", QString(), {1320, 960, 6360, 315});
    txtName->setMaxLength(50);

    fraGroup = b.add<QGroupBox>("fraGroup", QStringLiteral("Στοιχεία ομάδας (προαιρετικά)"), {120, 1380, 7560, 3840});
    b.add<QLabel>("lblLesson", QStringLiteral("Μάθημα:"), {120, 330, 1000, 285}, fraGroup);
    cboLesson = b.add<QComboBox>("cboLesson", QString(), {1200, 300, 3300, 315}, fraGroup);
    b.add<QLabel>("lblLevel", QStringLiteral("Τάξη:"), {4620, 330, 700, 285}, fraGroup);
    cboLevel = b.add<QComboBox>("cboLevel", QString(), {5340, 300, 2100, 315}, fraGroup);
    fraTeacher = b.add<QGroupBox>("fraTeacher", QStringLiteral("Υπεύθυνος ομάδας - αμοιβή"), {120, 720, 7320, 1920}, fraGroup);
    b.add<QLabel>("lblTeacher", QStringLiteral("Καθηγητής:"), {120, 330, 1100, 285}, fraTeacher);
    cboTeacher = b.add<QComboBox>("cboTeacher", QString(), {1260, 300, 5900, 315}, fraTeacher);
    // The order here must match GroupAmountFields(), because Form_Activate puts field i into box i
    // and cmdSave_Click appends the amounts in box order.
    const struct {
        const char *caption;
        int left, top;
    } amounts[] = {{"ανά μήνα:", 120, 780},   {"ανά μαθητή:", 2520, 780}, {"ανά ώρα:", 4920, 780},
                   {"Κρατήσεις %:", 120, 1380}, {"Κρατήσεις  € :", 2520, 1380}};
    for (int i = 0; i < 5; ++i) {
        const auto &a = amounts[i];
        // The caption stands directly above its box: for a box at top 780 it starts at 540 and is
        // 240 high.
        b.add<QLabel>("lblAmount", i, QString::fromUtf8(a.caption), {a.left, a.top - 240, 2000, 240}, fraTeacher);
        auto *t = b.add<QLineEdit>("txtAmount", i, QString(), {a.left, a.top, 1900, 315}, fraTeacher);
        t->setMaxLength(15);
        // Box i lands at position i + 1 of the array given to EntryArrayConnect below, behind
        // txtName, so positions 1 to 3 there are boxes 0 to 2.
        txtAmount.append(t);
    }
    // The three pay parts add up.
    b.add<QLabel>("lblPlus", 0, QStringLiteral("+"), {2100, 810, 300, 285}, fraTeacher);
    // The signs sit in the gaps between the boxes: the second box ends at 2520 + 1900 = 4420, the
    // third starts at 4920, and this sign takes 4500 to 4800.
    b.add<QLabel>("lblPlus", 1, QStringLiteral("+"), {4500, 810, 300, 285}, fraTeacher);
    fraPeriod = b.add<QGroupBox>("fraPeriod", QStringLiteral("Διάστημα λειτουργίας"), {120, 2760, 7320, 900}, fraGroup);
    const char *dates[] = {"από:", "μέχρι:"};
    for (int i = 0; i < 2; ++i) {
        b.add<QLabel>("lblPeriod", i, QString::fromUtf8(dates[i]), {120 + i * 3600, 390, 800, 285}, fraPeriod);
        auto *d = b.add<QDateEdit>("DTPicker1", i, QString(), {960 + i * 3600, 360, 1800, 315}, fraPeriod);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        DTPicker1.append(d);
    }

    b.add<QLabel>("lblComments", QStringLiteral("Σημειώσεις"), {120, 5320, 1500, 285});
    txtComments = b.add<QPlainTextEdit>("txtComments", QString(), {120, 5600, 7560, 900});
    cmdSave = b.add<QPushButton>("cmdSave", QStringLiteral("Αποθήκευση"), {4260, 6660, 1600, 450});
    cmdCancel = b.add<QPushButton>("cmdCancel", QStringLiteral("Άκυρο"), {6060, 6660, 1600, 450});
    b.enterEsc(nullptr, cmdCancel);
    setFixedSize(size());

    // Changing the choice fires toggled on both buttons, so the handler runs twice. That has no
    // further effect, as it only reads the state of optKind[0].
    for (int i = 0; i < 2; ++i)
        connectHandler(optKind[i], &QRadioButton::toggled, this, "optKind_Click", [this] { optKind_Click(); });
    connectHandler(cmdSave, &QPushButton::clicked, this, "cmdSave_Click", [this] { cmdSave_Click(); });
    connectHandler(cmdCancel, &QPushButton::clicked, this, "cmdCancel_Click", [this] { cmdCancel_Click(); });
    // The name, the five amounts and the notes move with Enter and the arrows; the three pay boxes
    // show their plain amount while they have the focus.
    EntryArrayConnect(QList<QWidget *>{txtName, txtAmount[0], txtAmount[1], txtAmount[2], txtAmount[3], txtAmount[4],
                                       txtComments},
                      {1, 2, 3});
}

frmGR_AddEdit::~frmGR_AddEdit() = default;

// Form_Load runs before the base class handles the event and Form_Activate after it. Both are tied
// to opened_, so showing the dialog again keeps what was typed.
void frmGR_AddEdit::showEvent(QShowEvent *event)
{
    if (!opened_)
        runHandler(this, "Form_Load", [this] { Form_Load(); });
    QDialog::showEvent(event);
    // Takes back the hourglass that the groups window sets before it runs the dialog.
    MousePointerSet(kPointerDefault);
    if (!opened_) {
        // Set before Form_Activate, which can open a message box: a show event arriving meanwhile
        // must not start the opening work again.
        opened_ = true;
        runHandler(this, "Form_Activate", [this] { Form_Activate(); });
    }
}

// accept() and reject() both end here, so the position is kept after a save and after a cancel
// alike.
void frmGR_AddEdit::done(int result)
{
    FormPositionKeep(this, true);
    QDialog::done(result);
}

void frmGR_AddEdit::Form_Load()
{
    FormPositionKeep(this, false);
    // The lists must be filled before Form_Activate, whose listShow calls look up the stored
    // values in them.
    listsFill();
    // A new group works the whole school year unless the operator says otherwise.
    DTPicker1[0]->setDate(DayMonthToSchoolDate(QStringLiteral("01/09")));
    DTPicker1[1]->setDate(DayMonthToSchoolDate(QStringLiteral("30/06")));
}

// A lesson is kept by its own name, a level by CLASSCODE while GREEK is shown, and a teacher by
// TEACH_CODE. These kept values are what listShow searches for and what the save passes on.
void frmGR_AddEdit::listsFill()
{
    listFill(cboLesson, {QStringLiteral("SELECT MAUHMA FROM LESSONS ORDER BY MAUHMA"), {}}, "MAUHMA", "MAUHMA");
    listFill(cboLevel, {QStringLiteral("SELECT GREEK, CLASSCODE FROM LEVELS ORDER BY CLASS_SET, CLASSORDER, CLASSCODE"), {}},
             "GREEK", "CLASSCODE");
    listFill(cboTeacher, GetSQL(47), "K_ONOMEPVN", "TEACH_CODE");
}

void frmGR_AddEdit::Form_Activate()
{
    if (PrpAction != QLatin1String("EDIT")) {
        setWindowTitle(kCaption + QStringLiteral(" (εγγραφή νέας)"));
        optKind[0]->setChecked(true);
        chkAllSchools->setChecked(true);
    } else {
        setWindowTitle(kCaption + QStringLiteral(" (διόρθωση)"));
        // An empty result means there is no such row. Otherwise the values are held until the
        // save, where GroupSave gets them as the state the operator started from.
        asRead_ = GroupRead(State().BranchDBPath, PrpRecID);
        if (asRead_.isEmpty()) {
            // Removed for good by another program since the list was read: nothing to correct.
            messageBox(GetMessage(kMsgEntryGone), Buttons::Ok, Icon::Exclamation);
            DialogCloseLater(this);
            return;
        }
        const auto field = [this](const char *name) { return asRead_.value(QString::fromLatin1(name)); };
        const QString kind = textOf(field("Category"));
        optKind[0]->setChecked(kind == GroupKindGroup());
        optKind[1]->setChecked(kind == GroupKindCategory());
        // SCHOOL_ID 0 stands for a row that concerns all schools.
        chkAllSchools->setChecked(field("SCHOOL_ID").toInt() == 0);
        chkCancellation->setChecked(field("CANCELLATION").toBool());
        txtName->setText(textOf(field("NAME")));
        txtComments->setPlainText(textOf(field("GCOMMENTS")));
        listShow(cboLesson, textOf(field("MAUHMA")));
        listShow(cboLevel, textOf(field("CLASSCODE")));
        const Variant teacher = field("K_MA_TEACH_CODE");
        // Null, empty and 0 all mean no teacher and select the empty entry. On saving, the empty
        // text converts to 0 again.
        listShow(cboTeacher, teacher.isNull() || teacher.isEmpty() || teacher.toInt() == 0 ? QString()
                                                                                         : QString::number(teacher.toInt()));
        for (int i = 0; i < 2; ++i) {
            const Variant d = field(i == 0 ? "GSTART" : "GEND");
            // A row without a date leaves the picker at the school-year date set in Form_Load.
            if (d.isDate())
                DTPicker1[i]->setDate(d.toDate());
        }
        for (int i = 0; i < txtAmount.size(); ++i) {
            const Variant v = asRead_.value(GroupAmountFields().at(i));
            // An amount that was not entered stays an empty box instead of showing zero; 12.5
            // becomes "12,50", with the comma as decimal sign.
            txtAmount[i]->setText(v.isNull() || v.isEmpty() ? QString() : v.toMoney().rounded(2).toText(2, QLatin1Char(',')));
        }
    }
    // Called outright because setChecked fires toggled only when the state changes, and the frame
    // must fit the kind in either case.
    optKind_Click();
    for (QLineEdit *t : txtAmount)
        AmountBoxShow(t, false);
    txtName->setFocus();
}

// Hiding the frame for a category does not clear it: the lesson, teacher, amounts and dates keep
// their values and still go into the entry at Save, next to isGroup.
void frmGR_AddEdit::optKind_Click()
{
    fraGroup->setVisible(optKind[0]->isChecked());
}

// Shows the messages of GroupEntryCheck one after another, then applies its corrections to the
// boxes. True only when there was no message.
bool frmGR_AddEdit::GroupEntryValidate()
{
    QStringList amounts;
    for (QLineEdit *t : txtAmount)
        amounts.append(t->text());
    const GroupCheck check = GroupEntryCheck(State().BranchDBPath, txtName->text(), PrpName, PrpAction != QLatin1String("EDIT"),
                                             PrpRecID, amounts);
    for (const GroupCheck::Message &m : check.messages)
        messageBox(GetMessage(m.number, m.params), Buttons::Ok, Icon::Exclamation);
    // Puts back the name the dialog was opened with, which is empty for a new row.
    if (check.nameReset)
        txtName->setText(PrpName);
    if (check.nameFocus)
        txtName->setFocus();
    // The check returns one text per box, in box order. Texts that differ are written back, and
    // the save reads the boxes after this, so the corrected texts are what it stores.
    for (int i = 0; i < txtAmount.size(); ++i)
        if (txtAmount[i]->text() != check.amountTexts.at(i))
            txtAmount[i]->setText(check.amountTexts.at(i));
    return check.messages.isEmpty();
}

void frmGR_AddEdit::cmdSave_Click()
{
    if (!GroupEntryValidate())
        return;
    GroupEntry entry;
    entry.name = txtName->text();
    entry.isGroup = optKind[0]->isChecked();
    entry.allSchools = chkAllSchools->isChecked();
    entry.cancellation = chkCancellation->isChecked();
    entry.lesson = listValue(cboLesson);
    entry.classCode = listValue(cboLevel);
    entry.teacher = qint32(listValue(cboTeacher).toInt());
    entry.start = DTPicker1[0]->date();
    entry.end = DTPicker1[1]->date();
    // A text that AmountTextRead cannot read counts as a zero amount, so the list has an amount
    // for each box and the positions stay aligned.
    for (QLineEdit *t : txtAmount)
        entry.amounts.append(AmountTextRead(t->text()).value_or(Money()));
    entry.comments = txtComments->toPlainText();
    // Whatever is not "EDIT" counts as new, the same test as in Form_Activate and
    // GroupEntryValidate. For a new row asRead_ is still empty.
    const bool isNew = PrpAction != QLatin1String("EDIT");
    const RowSaveOutcome out = GroupSave(State().BranchDBPath, isNew ? QStringLiteral("NEW") : QStringLiteral("EDIT"), PrpRecID,
                                         State().CurrentSchoolID, entry, asRead_);
    // The list is neither refreshed nor the dialog accepted when the row was not saved.
    if (!SaveOutcomeShow(this, out.result, kMsgEntryChangedMeanwhile, kMsgEntryGone))
        return;
    // The groups window may not be open, hence the test. The id comes from the outcome because a
    // new row has none before the save.
    if (frmGR_Main *list = GroupsMainInstance())
        list->GroupListRefresh(out.id);
    accept();
}

void frmGR_AddEdit::cmdCancel_Click()
{
    reject();
}

}  // namespace varto
