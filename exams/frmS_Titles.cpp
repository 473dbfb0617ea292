/*
 * Lists one student's titles of study in a grid, shows the current one in boxes for editing, and
 * creates, saves, deletes and makes documents of titles. Data1 holds the rows: a move in the grid
 * or in Data1 ends in Data1_Reposition, which fills the boxes and sets the buttons. The row as
 * read is kept in asRead_ and handed over on saving and deleting, so that a title changed
 * elsewhere can be refused. After a stored change listRefresh reads the rows again. Rows given
 * through setRows must come before the first show, when Form_Load reads the list.
 */
#include "exams/frmS_Titles.h"

#include "core/messages_counters.h"
#include "core/working_state.h"
#include "exams/degree_merge.h"
#include "lib/db_access.h"
#include "lib/files.h"
#include "lib/stored_sql.h"
#include "platform/base/greek_format.h"
#include "platform/db/data_source.h"
#include "platform/os/clock.h"
#include "platform/ui/controls.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"
#include "students/students.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>

namespace varto {

using platform::db::DataSource;
using platform::db::DataTableModel;
using namespace platform::ui;

namespace {

// The fields of the titles list, as the grid shows them.
const char *const kGridFields[] = {"STUDENTNAME", "AGM", "FATHERNAMEG", "DEGREE", "MAINLESSON", "SchoolYear", "COMMENTS"};
// Runs in step with kGridFields: the caption at an index heads the field at that index, and the
// reset handler counts on seven of each.
const char *const kGridCaptions[] = {"Ονοματεπώνυμο", "Α.Γ.Μ.", "Πατρώνυμο", "Τίτλος", "Μάθημα", "Σχολικό έτος", "Σχόλια"};

// The boxes in the order of their labels' rows, with the field each shows.
const char *const kBoxFields[] = {"EXAMSDATE", "Period", "REGNUMBER", "DEGREERANKNO", "TEACHER",
                                  "BIRTHPLACE", "MEMBERS", nullptr, "SNUM"};

}  // namespace

frmS_Titles::frmS_Titles(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint & ~Qt::WindowContextHelpButtonHint);
    FormBuilder b(this, "frmS_Titles", QStringLiteral("Τίτλοι σπουδών"), 9720, 6420);

    DBGrid1 = b.add<QTableView>("DBGrid1", QString(), {120, 120, 9480, 2400});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->setVisible(false);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    Text1.resize(9);
    Label1.resize(9);
    const auto line = [&](int index, const QRect &twips) {
        auto *box = b.add<QLineEdit>("Text1", index, QString(), twips);
        Text1[index] = box;
        return box;
    };
    const auto label = [&](int index, const char *caption, const QRect &twips) {
        Label1[index] = b.add<QLabel>("Label1", index, QString::fromUtf8(caption), twips);
    };
    label(0, "Ημ. εξετάσεων", {120, 2700, 1500, 285});
    line(0, {1680, 2670, 2520, 315});
    DTPicker1 = b.add<QDateEdit>("DTPicker1", QString(), {4260, 2670, 1500, 315});
    DTPicker1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DTPicker1->setCalendarPopup(true);
    DTPicker1->setDate(platform::os::today());
    line(8, {5820, 2670, 1080, 315});
    label(4, "Τίτλος", {120, 3120, 1500, 285});
    DBCombo1 = b.add<QComboBox>("DBCombo1", QString(), {1680, 3090, 5220, 315});
    DBCombo1->setProperty("controlType", QStringLiteral("DBCombo"));
    label(1, "Περιόδου", {120, 3540, 1500, 285});
    line(1, {1680, 3510, 1860, 315});
    label(2, "αρ. απόφασης", {3600, 3540, 1260, 285});
    line(2, {4920, 3510, 1980, 315});
    label(3, "Βαθμός τίτλου", {120, 3960, 1500, 285});
    line(3, {1680, 3930, 900, 315});
    line(7, {2640, 3930, 4260, 315});
    label(5, "Καθηγητής", {120, 4380, 1500, 285});
    line(4, {1680, 4350, 5220, 315});
    label(6, "Τόπος γέννησης", {120, 4800, 1500, 285});
    line(5, {1680, 4770, 5220, 315});
    label(7, "Επιτροπή", {120, 5220, 1500, 285});
    // Box 6 is the one box with several lines. It shares Text1 with the single-line ones, so
    // BoxText and SetBoxText ask for the type before they use a box.
    auto *committee = b.add<QPlainTextEdit>("Text1", 6, QString(), {1680, 5190, 5220, 1080});
    committee->setTabChangesFocus(true);
    Text1[6] = committee;
    Label1[8] = b.add<QLabel>("Label1", 8, QStringLiteral("Αποθήκευση"), {7080, 2700, 2520, 285});

    cmdBut.resize(6);
    cmdBut[4] = b.add<QPushButton>("cmdBut", 4, QStringLiteral("στοιχείων (αριστερά)"), {7080, 3030, 2520, 400});
    cmdBut[5] = b.add<QPushButton>("cmdBut", 5, QStringLiteral("μορφής εντύπου"), {7080, 3510, 2520, 400});
    const struct {
        QStyle::StandardPixmap picture;
        const char *tip;
    } pictures[] = {{QStyle::SP_FileIcon, "Νέος τίτλος"},
                    {QStyle::SP_FileDialogContentsView, "Έγγραφο του τίτλου"},
                    {QStyle::SP_TrashIcon, "Διαγραφή του τίτλου"},
                    {QStyle::SP_DialogCloseButton, "Κλείσιμο"}};
    for (int i = 0; i < 4; ++i) {
        cmdBut[i] = b.add<QPushButton>("cmdBut", i, QString(), {7080 + i * 630, 5670, 600, 600});
        cmdBut[i]->setIcon(style()->standardIcon(pictures[i].picture));
        cmdBut[i]->setToolTip(QString::fromUtf8(pictures[i].tip));
    }
    b.enterEsc(cmdBut[3], cmdBut[3]);

    Data1 = new DataSource(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->setReadOnly(true);
    Data2 = new DataSource(this);
    Data2->setObjectName(QStringLiteral("Data2"));
    Data2->setReadOnly(true);
    // Kinds without a document file are left out; IFNULL makes a missing name count as an empty
    // one. A title of such a kind finds no entry in DBCombo1 and shows no kind.
    Data2->setRecordSource(QStringLiteral("SELECT ID, DEGREE FROM AS_DEGREES WHERE IFNULL(DOCFILE, '') <> '' ORDER BY DEGREE, ID"));
    DBGrid1->setModel(new DataTableModel(Data1, DBGrid1));

    connectHandler(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, "DBGrid1_RowColChange",
                   [this](const QModelIndex &current, const QModelIndex &) {
                       // Moves Data1 only when the rows differ; the reposition that follows finds
                       // the grid on that row already and leaves it alone.
                       if (current.isValid() && current.row() != Data1->currentRow())
                           Data1->setCurrentRow(current.row());
                   });
    connectHandler(Data1, &DataSource::repositioned, this, "Data1_Reposition", [this] { Data1_Reposition(); });
    connectHandler(Data1, &DataSource::reset, this, "Data1_Reset", [this] {
        QHeaderView *header = DBGrid1->horizontalHeader();
        // A reset can bring other columns, so each is hidden first, and the seven listed ones are
        // then shown, named and moved. A field that the query lacks is passed over.
        for (int c = 0; c < Data1->columnCount(); ++c)
            DBGrid1->setColumnHidden(c, true);
        for (int i = 0; i < 7; ++i) {
            const int c = Data1->fieldIndex(QString::fromLatin1(kGridFields[i]));
            if (c < 0)
                continue;
            DBGrid1->setColumnHidden(c, false);
            DBGrid1->model()->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(kGridCaptions[i]));
            // moveSection counts in visual places, so the column's present place is looked up at
            // each step: the moves before it may have shifted it.
            header->moveSection(header->visualIndex(c), i);
        }
        Data1_Reposition();
    });
    for (int i = 0; i < 6; ++i)
        connectHandler(cmdBut[i], &QPushButton::clicked, this, "cmdBut_Click", [this, i] { cmdBut_Click(i); });
    connectHandler(static_cast<QLineEdit *>(Text1[3]), &QLineEdit::textChanged, this, "Text1_Change",
                   [this] { Text1_Change(3); });
    connectHandler(DTPicker1, &QDateEdit::dateChanged, this, "DTPicker1_Change", [this] { DTPicker1_Change(); });
    connectHandler(DBCombo1, &QComboBox::activated, this, "DBCombo1_Click", [this] { DBCombo1_Click(); });
    connectHandler(DBCombo1, &QComboBox::currentIndexChanged, this, "DBCombo1_Change", [this] { buttonsSet(); });
}

void frmS_Titles::setRows(const TitleValues &student, const TitleValues &enrolment)
{
    student_ = student;
    enrolment_ = enrolment;
    rowsGiven_ = true;
}

QString frmS_Titles::BoxText(int index) const
{
    if (auto *multi = qobject_cast<QPlainTextEdit *>(Text1[index]))
        return multi->toPlainText();
    return static_cast<QLineEdit *>(Text1[index])->text();
}

void frmS_Titles::SetBoxText(int index, const QString &text)
{
    if (auto *multi = qobject_cast<QPlainTextEdit *>(Text1[index]))
        multi->setPlainText(text);
    else
        static_cast<QLineEdit *>(Text1[index])->setText(text);
}

qint64 frmS_Titles::CurrentTitleId() const
{
    return TitleCurrentExists() ? Data1->value(Data1->currentRow(), QStringLiteral("ID")).toInt() : 0;
}

void frmS_Titles::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    setScreenPointer(kPointerDefault);
    if (!loaded_) {
        loaded_ = true;
        runHandler(this, "Form_Load", [this] { Form_Load(); });
    }
}

void frmS_Titles::Form_Load()
{
    if (!rowsGiven_) {
        student_ = StudentsFormCurrentStudent();
        enrolment_ = StudentsFormCurrentEnrolment();
    }
    // The sources are bound to the branch database before the refresh that reads from it. Data2's
    // rows are then copied into the combo, with the ID as each entry's data, by which kindShow
    // finds it.
    FormDataControlsBind(this, State().BranchDBPath, true);
    Data2->refresh();
    {
        // Quiet while filling, or a change of index would run buttonsSet before the titles are
        // read.
        const QSignalBlocker quiet(DBCombo1);
        DBCombo1->clear();
        for (int r = 0; r < Data2->rowCount(); ++r)
            DBCombo1->addItem(Data2->value(r, QStringLiteral("DEGREE")).toString(),
                              QVariant(qlonglong(Data2->value(r, QStringLiteral("ID")).toInt())));
        DBCombo1->setCurrentIndex(-1);
    }
    listRefresh(0);
}

// Reads the student's titles again and stands on the title of that ID (the first one for 0 or a
// title no longer listed).
void frmS_Titles::listRefresh(qint64 stayOn)
{
    const BoundSql q = GetSQL(107, {student_.value(QStringLiteral("AGM"))});
    Data1->setRecordSource(q.sql);
    Data1->setParameters(q.params);
    Data1->refresh();
    if (stayOn != 0) {
        Data1->fetchAll();
        for (int r = 0; r < Data1->rowCount(); ++r)
            if (Data1->value(r, QStringLiteral("ID")).toInt() == stayOn)
                Data1->setCurrentRow(r);
    }
    // Called outright, so that the boxes and asRead_ match the new rows whether or not Data1 has
    // signalled a move.
    Data1_Reposition();
}

bool frmS_Titles::TitleCurrentExists() const
{
    return Data1->isOpen() && Data1->rowCount() > 0 && Data1->currentRow() >= 0;
}

void frmS_Titles::Data1_Reposition()
{
    // The grid is moved only when it stands on another row, with its signals held back so that it
    // does not answer by moving Data1. A grid without a current cell reports column -1, which max
    // turns into column 0.
    if (Data1->currentRow() >= 0 && DBGrid1->currentIndex().row() != Data1->currentRow()) {
        const QSignalBlocker quiet(DBGrid1->selectionModel());
        DBGrid1->setCurrentIndex(DBGrid1->model()->index(Data1->currentRow(), std::max(DBGrid1->currentIndex().column(), 0)));
    }
    TitleToBoxes();
    buttonsSet();
}

void frmS_Titles::buttonsSet()
{
    const bool current = TitleCurrentExists();
    // The flag is read only when there is a current row to read it from. In the same way, the
    // program for "doc" is looked up only when a kind is shown.
    const bool confirmed = current && Data1->value(Data1->currentRow(), QStringLiteral("CONFIRMED")).toBool();
    const bool kindShown = DBCombo1->currentIndex() >= 0 && !DBCombo1->currentText().isEmpty();
    const TitleButtons on =
        TitleButtonsFor(current, confirmed, kindShown, kindShown && !ExtensionProgramGet(QStringLiteral("doc")).isEmpty());
    cmdBut[1]->setEnabled(on.document);
    cmdBut[2]->setEnabled(on.remove);
    cmdBut[4]->setEnabled(on.save);
    cmdBut[5]->setEnabled(on.templ);
}

QString frmS_Titles::kindShown() const
{
    return DBCombo1->currentIndex() >= 0 ? DBCombo1->currentText() : QString();
}

void frmS_Titles::kindShow(const Variant &degreeId)
{
    // The IDs were stored as qlonglong, so the search uses the same type. An ID without an entry
    // gives -1, which leaves the combo with no choice.
    DBCombo1->setCurrentIndex(DBCombo1->findData(QVariant(qlonglong(degreeId.toInt()))));
}

void frmS_Titles::TitleToBoxes()
{
    asRead_.clear();
    if (!TitleCurrentExists()) {
        for (int i = 0; i < 9; ++i)
            SetBoxText(i, QString());
        return;
    }
    const int row = Data1->currentRow();
    const QList<platform::db::FieldInfo> fields = Data1->fields();
    for (int c = 0; c < fields.size(); ++c)
        asRead_.insert(fields[c].name, Data1->value(row, c));
    const Variant examDate = asRead_.value(QStringLiteral("DEXAMSDATE"));
    if (examDate.isDate()) {
        // Held quiet because DTPicker1_Change would write its own words into boxes 0 and 1, where
        // the stored texts belong.
        const QSignalBlocker quiet(DTPicker1);
        DTPicker1->setDate(examDate.toDate());
    }
    // Box 7 has no field: a new text in box 3 goes through Text1_Change, which writes the
    // description there. Skipping 7 keeps the loop from wiping it.
    for (int i = 0; i < 9; ++i)
        if (kBoxFields[i])
            SetBoxText(i, asRead_.value(QString::fromLatin1(kBoxFields[i])).toString());
    kindShow(asRead_.value(QStringLiteral("DEGREEID")));
}

void frmS_Titles::TitleDefaultsShow()
{
    // The offered values go into the boxes alone: they are not stored until button 4 saves them,
    // and asRead_ keeps the row as it was read. Box 8 keeps what the row gave, and box 7 follows
    // from box 3. With nothing offered, the row's own values stay on display.
    const TitleValues offered = TitleDefaultsRead();
    if (offered.isEmpty())
        return;
    const Variant examDate = offered.value(QStringLiteral("DEXAMSDATE"));
    if (examDate.isDate()) {
        const QSignalBlocker quiet(DTPicker1);
        DTPicker1->setDate(examDate.toDate());
    }
    for (int i = 0; i < 7; ++i)
        SetBoxText(i, offered.value(QString::fromLatin1(kBoxFields[i])).toString());
    kindShow(offered.value(QStringLiteral("DEGREEID")));
}

void frmS_Titles::Text1_Change(int Index)
{
    if (Index != 3)
        return;
    const GradeReading grade = GradeRead(BoxText(3));
    // Text that cannot be read as a grade is cleared. That change calls this method again with an
    // empty box, which passes the test and writes the description, so the outer call stops here.
    if (!grade.grade && !BoxText(3).isEmpty()) {
        SetBoxText(3, QString());  // its own change shows "*"
        return;
    }
    SetBoxText(7, grade.description);
}

void frmS_Titles::DTPicker1_Change()
{
    // One date gives both the worded exam date and the period, so whatever was typed in boxes 0
    // and 1 is replaced.
    const ExamDateText exam = ExamDateApply(DTPicker1->date());
    SetBoxText(0, exam.words);
    SetBoxText(1, exam.period);
}

void frmS_Titles::DBCombo1_Click()
{
    buttonsSet();
}

void frmS_Titles::refusalShow(const TitleRefusal &r)
{
    messageBox(GetMessage(r.message(), r.params()), Buttons::Ok, r.message() == 148 ? Icon::Information : Icon::Exclamation);
}

void frmS_Titles::cmdBut_Click(int Index)
{
    switch (Index) {
    case 0: {  // a new title
        const PointerScope hourglass;
        qint64 id = 0;
        try {
            id = TitleCreate(student_, enrolment_);
        } catch (const TitleRefusal &r) {
            // The hourglass scope is still open here, so the pointer is put back by hand before
            // the message waits for the user.
            setScreenPointer(kPointerDefault);
            refusalShow(r);
            return;
        }
        // The order matters: listRefresh stands on the new row and fills the boxes from it, and
        // the offered values then go over them. The other way round they would be wiped.
        listRefresh(id);
        TitleDefaultsShow();
        break;
    }
    case 1: {  // the title's document
        if (!TitleCurrentExists())
            return;
        DegreeTitleRows title;
        // Values are appended in the order of the fields, so values[c] belongs to fields[c]. They
        // come from the row as read, so typed changes do not reach the document before they are
        // saved; the kind is the one shown in the combo.
        title.fields = Data1->fields();
        for (int c = 0; c < title.fields.size(); ++c)
            title.values.append(Data1->value(Data1->currentRow(), c));
        title.student = student_;
        title.enrolment = enrolment_;
        const PointerScope hourglass;
        DegreeTitleDocumentMake(kindShown(), title);
        break;
    }
    case 2: {  // delete
        if (!TitleCurrentExists())
            return;
        if (messageBox(GetMessage(126), Buttons::YesNo, Icon::Question, QString(), 2) != Answer::Yes)
            return;
        if (!TitleDelete(CurrentTitleId(), asRead_)) {
            messageBox(GetMessage(kMsgTitleChangedElsewhere), Buttons::Ok, Icon::Exclamation);
            return;
        }
        // The deleted ID cannot be stood on again, so 0 asks for the first title.
        listRefresh(0);
        break;
    }
    case 3:
        reject();
        break;
    case 4: {  // save the details on the left
        if (!TitleCurrentExists())
            return;
        TitleEntry e;
        e.examWords = BoxText(0);
        e.period = BoxText(1);
        e.regNumber = BoxText(2);
        e.grade = BoxText(3);
        e.teacher = BoxText(4);
        e.birthPlace = BoxText(5);
        e.members = BoxText(6);
        e.gradeDescription = BoxText(7);
        e.serial = BoxText(8);
        e.examDate = DTPicker1->date();
        e.kind = kindShown();
        const qint64 id = CurrentTitleId();
        try {
            // A refused save returns before listRefresh, so what the user typed stays in the
            // boxes. A good one reads the rows again, which gives asRead_ the saved values for the
            // next save to be checked against.
            if (!TitleSave(id, asRead_, e)) {
                messageBox(GetMessage(kMsgTitleChangedElsewhere), Buttons::Ok, Icon::Exclamation);
                return;
            }
        } catch (const TitleRefusal &r) {
            refusalShow(r);
            return;
        }
        listRefresh(id);
        break;
    }
    case 5:  // the kind's template
        // This case does not ask for a current title: the template belongs to the kind shown, not
        // to the row.
        DegreeTitleTemplateOpen(kindShown());
        break;
    default:
        break;
    }
}

}  // namespace varto
