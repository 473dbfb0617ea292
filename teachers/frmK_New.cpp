/*
 * Builds the teacher card dialog, fills it when it opens and hands its contents to the save
 * routine. The constructor makes the boxes from two tables and gives each box a DataField
 * property; showRow and cardValues go by that property to move values between a TeacherValues row
 * and the boxes. The first show runs Form_Load and then Form_Activate, in that order because the
 * family status list must be filled before showRow can select in it. asRead_ keeps the row as it
 * was read and goes with the edited values to TeacherSave, so that a card changed meanwhile can be
 * told apart.
 */
#include "teachers/frmK_New.h"

#include "core/messages_counters.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "platform/base/greek_format.h"
#include "platform/db/data_source.h"
#include "platform/ui/events.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"
#include "teachers/entry_boxes.h"
#include "teachers/frmK_Main.h"
#include "teachers/teachers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

namespace varto {

using platform::db::DataSource;
using namespace platform::ui;

namespace {

// The boxes of the main tab: caption of the label, field, tag (the required and checked boxes).
struct Box {
    // UTF-8 text, since the captions are Greek; an empty caption belongs to the box that shares
    // the label of the box before it.
    const char *caption;
    const char *field;
    bool tagged;
};
// The position here is the index in Text1. TeacherEntryValidate reads boxes 0, 1, 3 and 10 by
// number (EPVNYMO, ONOMA, BIRTHDATE, AFM), cardValues reads box 3, and the constructor places 6
// and 7 on one line, so a row inserted or moved means changing those numbers and the loop's 16 as
// well.
constexpr Box kText1[] = {
    {"Επώνυμο", "EPVNYMO", true},       {"Όνομα", "ONOMA", true},
    {"Πατρώνυμο", "PATRVNYMO", false},  {"Ημερ. γέννησης", "BIRTHDATE", true},
    {"Αρ.  ταυτότητας", "ADT", false},  {"Οδός και αριθμός", "ODOS", false},
    {"Τ.Κ. και πόλη", "TK", false},     {"", "POLH", false},
    {"Τηλέφωνα", "THLEFVNA", false},    {"FAX", "FAX", false},
    {"Α.Φ.Μ.", "AFM", false},           {"Δ.Ο.Υ.", "DOY", false},
    {"E-mail", "EMAIL", false},         {"Ιστοσελίδα", "IPAGE", false},
    {"Τηλέφωνο φωνητικού μηνύματος", "ADVSPEECHPHONE", false},
    {"Τηλέφωνο για SMS", "ADVSMSPHONE", false}};
// Index 1, CHILDREN, is used by number in the constructor, cardValues and Text2_LostFocus.
constexpr Box kText2[] = {{"Όνομα συζύγου", "ONOMA_SYZ", false}, {"Αριθμός παιδιών", "CHILDREN", false},
                          {"ΑΜΚΑ", "AMT", false}};

const QColor kGrey(0x80, 0x80, 0x80);

// Null and empty values both show as an empty box.
QString textOf(const platform::Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

}  // namespace

// Only builds the controls and connects them; no record is read here, because the caller sets
// PrpAction and PrpRecID after construction. Positions are in twips.
frmK_New::frmK_New(QWidget *parent) : QDialog(parent)
{
    FormBuilder b(this, "frmK_New", QStringLiteral("Καταχώρηση καθηγητή"), 7800, 6600);
    SSTab1 = b.add<QTabWidget>("SSTab1", QString(), {120, 120, 7560, 5700});
    auto *main = new QWidget(SSTab1);
    auto *more = new QWidget(SSTab1);
    SSTab1->addTab(main, QStringLiteral("Κύρια στοιχεία"));
    SSTab1->addTab(more, QStringLiteral("Συμπληρωματικά"));

    cmdSex = b.add<QPushButton>("cmdSex", QString(), {120, 120, 900, 900}, main);
    cmdSex->setToolTip(QStringLiteral("Αλλάζει το φύλο (άνδρας - γυναίκα)"));
    cmdSex->setIconSize(QSize(56, 56));
    int top = 120;
    // A row takes 315 + 45 = 360 twips. Box 6 stands at 120 + 6 * 360 = 2280 and moves top to
    // 2640; box 7 subtracts the 360 again and lands at 2280 beside it, without moving top, so box
    // 8 follows at 2640.
    for (int i = 0; i < 16; ++i) {
        const Box &box = kText1[i];
        const bool second = i == 7;  // the town beside the post code, under one label
        if (!second) {
            // Labels are numbered by their own count. Box 7 adds none, so from box 8 on the label
            // index is one behind the box index: box 10 has label 9.
            Label1.append(b.add<QLabel>("Label1", int(Label1.size()), QString::fromUtf8(box.caption), {1140, top, 2500, 285}, main));
        }
        QLineEdit *t = second ? b.add<QLineEdit>("Text1", i, QString(), {4860, top - 315 - 45, 2500, 315}, main)
                              : b.add<QLineEdit>("Text1", i, QString(), {3700, top, i == 6 ? 1100 : 3660, 315}, main);
        // The key by which showRow, cardValues and the length limits in Form_Activate find the
        // field of this box.
        t->setProperty("DataField", QString::fromLatin1(box.field));
        if (box.tagged)
            t->setProperty("Tag", QString::fromUtf8(box.caption));
        Text1.append(t);
        if (!second)
            top += 315 + 45;
    }
    chkHideFromList = b.add<QCheckBox>(
        "chkHideFromList", QStringLiteral("Ο καθηγητής αυτός είναι ενεργός και εμφανίζεται στον κατάλογο διδασκόντων"),
        {120, top + 60, 7200, 300}, main);

    Label1.append(b.add<QLabel>("Label1", int(Label1.size()), QStringLiteral("Οικογενειακή κατάσταση"), {120, 240, 2500, 285}, more));
    DbCb_FS = b.add<QComboBox>("DbCb_FS", QString(), {2700, 240, 3000, 315}, more);
    DbCb_FS->setProperty("controlType", QStringLiteral("DBCombo"));
    for (int i = 0; i < 3; ++i) {
        Label1.append(b.add<QLabel>("Label1", int(Label1.size()), QString::fromUtf8(kText2[i].caption),
                                    {120, 660 + i * 420, 2500, 285}, more));
        auto *t = b.add<QLineEdit>("Text2", i, QString(), {2700, 660 + i * 420, 3000, 315}, more);
        t->setProperty("DataField", QString::fromLatin1(kText2[i].field));
        Text2.append(t);
    }
    Label1.append(b.add<QLabel>("Label1", int(Label1.size()), QStringLiteral("Σημειώσεις - Σχόλια"), {120, 1980, 2500, 285}, more));
    Text3.append(b.add<QTextEdit>("Text3", 0, QString(), {120, 2300, 7200, 2800}, more));
    // Pasted formatting is dropped at once, as cardValues saves plain text.
    Text3[0]->setAcceptRichText(false);
    Text3[0]->setLineWrapMode(QTextEdit::NoWrap);
    Text3[0]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text3[0]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Save = b.add<QPushButton>("Save", QStringLiteral("Αποθήκευση"), {4200, 6000, 1600, 450});
    Cancel = b.add<QPushButton>("Cancel", QStringLiteral("Άκυρο"), {6000, 6000, 1600, 450});
    b.enterEsc(nullptr, Cancel);

    Data1 = new DataSource(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    // Gives Form_Activate the field sizes of K_MASTER; the values shown on the card come from
    // TeacherRead.
    Data1->setRecordSource(QStringLiteral("SELECT * FROM K_MASTER WHERE TEACH_CODE = ?"));
    Data1->setReadOnly(true);
    Data2 = new DataSource(this);
    Data2->setObjectName(QStringLiteral("Data2"));
    Data2->setRecordSource(QStringLiteral("SELECT FS_ID, STATUS FROM FAMILY_STATUS ORDER BY FS_ID"));
    Data2->setReadOnly(true);

    connectHandler(cmdSex, &QPushButton::clicked, this, "cmdSex_Click", [this] { cmdSex_Click(); });
    connectHandler(chkHideFromList, &QCheckBox::stateChanged, this, "chkHideFromList_Click",
                   [this] { chkHideFromList_Click(); });
    connectHandler(Save, &QPushButton::clicked, this, "Save_Click", [this] { Save_Click(); });
    connectHandler(Cancel, &QPushButton::clicked, this, "Cancel_Click", [this] { Cancel_Click(); });
    EntryArrayConnect(Text1);
    EntryArrayConnect(Text2);
    onLostFocus(Text2[1], [this] { Text2_LostFocus(1); });
}

frmK_New::~frmK_New() = default;

// Each flag is set before its handler runs, so a further show event, even one that arrives while
// the handler is busy, does not load again and overwrite what was typed. A dialog object therefore
// loads one card in its life, and PrpAction and PrpRecID must be set before it is first shown.
void frmK_New::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        runHandler(this, "Form_Load", [this] { Form_Load(); });
    }
    if (!opened_) {
        opened_ = true;
        runHandler(this, "Form_Activate", [this] { Form_Activate(); });
    }
}

// Fills the family status list, with FS_ID as the data of an entry and STATUS as its text.
void frmK_New::Form_Load()
{
    FormDataControlsBind(this, State().BranchDBPath, true);
    Data2->refresh();
    DbCb_FS->clear();
    // The blank entry must stay at index 0: showRow falls back on that index, and its invalid data
    // is what cardValues turns into a null FAMILY_STATUS.
    DbCb_FS->addItem(QString(), QVariant());
    for (int r = 0; r < Data2->rowCount(); ++r)
        DbCb_FS->addItem(textOf(Data2->value(r, QStringLiteral("STATUS"))),
                         QVariant(qlonglong(Data2->value(r, QStringLiteral("FS_ID")).toInt())));
}

void frmK_New::Form_Activate()
{
    SSTab1->setCurrentIndex(0);
    // A new card needs the field sizes too, so the query also runs for it, with kNoTeacherCode in
    // place of a teacher's code.
    Data1->setParameters({platform::Variant(qint64(PrpAction == QLatin1String("EDIT") ? PrpRecID : kNoTeacherCode))});
    Data1->refresh();
    if (PrpAction == QLatin1String("EDIT")) {
        setWindowTitle(QStringLiteral("Διόρθωση στοιχείων καθηγητή"));
        asRead_ = TeacherRead(State().BranchDBPath, PrpRecID);
        if (asRead_.isEmpty()) {
            // Removed for good by another program since the list was read: nothing to correct.
            messageBox(GetMessage(kMsgTeacherGone), Buttons::Ok, Icon::Exclamation);
            // Form_Activate is still running inside the show event here, so the closing is put off
            // instead of done on the spot.
            DialogCloseLater(this);
            return;
        }
        showRow(asRead_);
    } else {
        setWindowTitle(QStringLiteral("Εγγραφή καθηγητή"));
        TeacherValues fresh;
        // A new card starts as an active man; the fields left out of this row show as empty boxes.
        fresh.insert(QStringLiteral("FYLO"), platform::Variant(true));
        fresh.insert(QStringLiteral("K_MA_ACTIVE"), platform::Variant(true));
        showRow(fresh);
    }
    // Each box takes the size of its field; the date box takes a date's ten characters.
    for (QLineEdit *t : Text1 + Text2) {
        const QString field = t->property("DataField").toString();
        // A field that the query lacks, or one with no size, leaves the box at its default limit.
        const int i = Data1->fieldIndex(field);
        if (field == QLatin1String("BIRTHDATE"))
            t->setMaxLength(10);
        else if (i >= 0 && Data1->fields().at(i).size > 0)
            t->setMaxLength(Data1->fields().at(i).size);
    }
    Text1[0]->setFocus();
}

// Puts a row on the card, for a teacher read from the database as well as for the few defaults of
// a new one; a missing field counts as null.
void frmK_New::showRow(const TeacherValues &row)
{
    for (QLineEdit *t : Text1 + Text2) {
        const QString field = t->property("DataField").toString();
        const platform::Variant v = row.value(field, platform::Variant::null());
        // A BIRTHDATE that is not stored as a date is shown as the text it holds.
        if (field == QLatin1String("BIRTHDATE"))
            t->setText(v.isDate() ? platform::formatDate(v.toDateTime().date()) : textOf(v));
        else if (field == QLatin1String("CHILDREN"))
            t->setText(v.isNull() || v.isEmpty() ? QString() : QString::number(qint64(v.toDouble())));
        else
            t->setText(textOf(v));
    }
    Text3[0]->setPlainText(textOf(row.value(QStringLiteral("COMMENTS"))));
    const platform::Variant fs = row.value(QStringLiteral("FAMILY_STATUS"));
    // findData gives -1 for a status that the list does not contain; the max below turns this into
    // 0, the blank entry.
    const int fsIndex = fs.isNull() || fs.isEmpty() ? 0 : DbCb_FS->findData(QVariant(qlonglong(fs.toInt())));
    DbCb_FS->setCurrentIndex(std::max(fsIndex, 0));
    fylo_ = row.value(QStringLiteral("FYLO"), platform::Variant(false)).toBool();
    showSex();
    chkHideFromList->setChecked(row.value(QStringLiteral("K_MA_ACTIVE"), platform::Variant(false)).toBool());
    // setChecked signals only a change. For an inactive teacher the box may already be unchecked,
    // so no signal comes and the grey must be applied by this call.
    chkHideFromList_Click();
}

void frmK_New::showSex()
{
    // A missing picture leaves the button without one.
    const QString file = fylo_ ? QStringLiteral("MAN.BMP") : QStringLiteral("WOMAN.BMP");
    cmdSex->setIcon(QIcon(QPixmap(QDir(State().PicturesFolderPath).filePath(file))));
    // Records the file name even when the picture could not be loaded.
    cmdSex->setProperty("Picture", file);
}

// Changes the card alone; the database gets the new value at Save.
void frmK_New::cmdSex_Click()
{
    fylo_ = !fylo_;
    showSex();
}

// Checked means active and listed, despite the name. The colour is a sign only: the boxes of an
// inactive teacher can still be edited.
void frmK_New::chkHideFromList_Click()
{
    const QColor c = chkHideFromList->isChecked() ? QColor(0, 0, 0) : kGrey;
    for (QWidget *w : Label1)
        ForeColourSet(w, c);
    for (QWidget *w : Text1 + Text2)
        ForeColourSet(w, c);
}

// Checks boxes 0, 1, 3 and 10. The list of problems goes to the labels also when it is empty, so
// that marks from an earlier attempt can be taken back.
bool frmK_New::TeacherEntryValidate()
{
    const QStringList failing = TeacherEntryProblems(Text1[0]->text(), Text1[1]->text(), Text1[3]->text(), Text1[10]->text());
    LabelsMarkFailing(Label1, failing);
    return failing.isEmpty();
}

// Collects the card as a row for TeacherSave. The loop first stores the plain text of all the
// boxes; BIRTHDATE and CHILDREN are then inserted again as a date and a number, so these inserts
// must stay after the loop.
TeacherValues frmK_New::cardValues() const
{
    TeacherValues v;
    for (QLineEdit *t : Text1 + Text2)
        v.insert(t->property("DataField").toString(), platform::Variant(t->text()));
    // The checks let only a date of the calendar through.
    const std::optional<QDate> birth = TeacherDateRead(Text1[3]->text());
    v.insert(QStringLiteral("BIRTHDATE"), birth ? platform::Variant(*birth) : platform::Variant::null());
    // toInt gives 0 for text that is no number, so the field receives a number and not null.
    v.insert(QStringLiteral("CHILDREN"), platform::Variant(qint64(TeacherChildrenText(Text2[1]->text()).toInt())));
    v.insert(QStringLiteral("COMMENTS"), platform::Variant(Text3[0]->toPlainText()));
    const QVariant fs = DbCb_FS->currentData();
    v.insert(QStringLiteral("FAMILY_STATUS"), fs.isValid() ? platform::Variant(qint64(fs.toLongLong())) : platform::Variant::null());
    v.insert(QStringLiteral("FYLO"), platform::Variant(fylo_));
    v.insert(QStringLiteral("K_MA_ACTIVE"), platform::Variant(chkHideFromList->isChecked()));
    return v;
}

// The boxes are trimmed before cardValues reads them, so the trimmed texts are what is saved. If
// the check or the save fails, the dialog stays open with the operator's entries.
void frmK_New::Save_Click()
{
    if (!TeacherEntryValidate())
        return;
    FormTrimTexts(this, QStringLiteral("TextBox"));
    // Any action other than EDIT counts as new, and an empty row then stands in for asRead_.
    const bool isNew = PrpAction != QLatin1String("EDIT");
    const TeacherSaveOutcome out = TeacherSave(State().BranchDBPath, isNew ? QStringLiteral("NEW") : QStringLiteral("EDIT"),
                                               PrpRecID, State().CurrentBranchID, cardValues(), isNew ? TeacherValues() : asRead_);
    if (!SaveOutcomeShow(this, out.result, kMsgTeacherChangedMeanwhile, kMsgTeacherGone))
        return;
    // The code comes from the outcome, since PrpRecID does not identify a card that has just been
    // created. The main window may not exist, hence the test.
    if (frmK_Main *list = TeachersMainInstance())
        list->TeacherListRefresh(out.teachCode);
    accept();
}

// Overwrites PrpAction, so the caller can read from it that the operator cancelled.
void frmK_New::Cancel_Click()
{
    PrpAction = QStringLiteral("CANCEL");
    reject();
}

// Rewrites the number of children in the form that TeacherChildrenText gives, the same function
// cardValues applies, so the operator sees the text that will be converted.
void frmK_New::Text2_LostFocus(int Index)
{
    if (Index == 1)
        Text2[1]->setText(TeacherChildrenText(Text2[1]->text()));
}

}  // namespace varto
