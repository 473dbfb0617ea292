/*
 * Shows the archived registry books in a modal window, where the operator can reprint, lock or
 * delete one, put its register numbers back, or tick students for a supplementary book. The
 * constructor settles the school, and the first show picks the mode from PickListResult and fills
 * the book list and then the students. Selecting a book moves Data1 to its REGIST row and copies
 * its id, table name and kind into the SelectedBook fields, which the commands work from. Creating
 * a supplementary book writes the ticked enrolments into PickListResult and the semester and
 * parent into the book window; leaving otherwise changes neither.
 */
#include "books/frmR_Book1Hist.h"

#include "books/book_archive.h"
#include "books/book_history.h"
#include "books/book_print.h"
#include "books/book_restore.h"
#include "books/frmR_Book1.h"
#include "core/messages_counters.h"
#include "core/operators.h"
#include "core/school_calendar.h"
#include "core/settings.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "platform/ui/controls.h"
#include "platform/base/error.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/recordset.h"
#include "platform/report/recordset_source.h"
#include "platform/report/report.h"
#include "platform/ui/bound_controls.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"
#include "platform/ui/twips.h"
#include "reports/CR_YPPOBook.h"
#include "shell/frmCRView.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace varto {

using platform::Variant;
using platform::db::Database;
using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::connectHandler;
using platform::ui::Icon;
using platform::ui::messageBox;

namespace {

// Must equal the constant of the same name in the book window, whose print command puts it into
// PickListResult.
const QString kSupplementaryChoice = QStringLiteral("Supplementary");

// A warning question: only Yes goes on, No is the default.
bool warningYes(const QString &text, const QString &title)
{
    return messageBox(text, Buttons::YesNo, Icon::Exclamation, title, 2) == Answer::Yes;
}

void information(const QString &text, const QString &title = QString())
{
    messageBox(text, Buttons::Ok, Icon::Information, title);
}

QString bookNumber(qint32 id)
{
    return QString::number(id);
}

}  // namespace

// Returns when the window has closed. The form lives on the stack and holds a reference to the
// book window, which stays alive meanwhile as the caller's object.
void frmR_Book1HistShow(frmR_Book1 &book)
{
    frmR_Book1Hist form(book, &book);
    form.exec();
}

// With these flags the window has a title but no close button, so the operator leaves through the
// window's own buttons or keys.
frmR_Book1Hist::frmR_Book1Hist(frmR_Book1 &book, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), book_(book)
{
    using platform::ui::FormBuilder;
    FormBuilder b(this, "frmR_Book1Hist", QStringLiteral("Ιστορικό Μαθητολογίων"), 18045, 7000);
    // Places 0 to 22 exist before use, because the labels are made in screen order, not in the
    // order of their numbers.
    for (int i = 0; i <= 22; ++i)
        Label1 << nullptr;
    const auto label = [&](int index, const QString &caption, const QRect &r, QWidget *container = nullptr) {
        Label1[index] = b.add<QLabel>("Label1", index, caption, r, container);
        return Label1[index];
    };

    List1 = b.add<QListWidget>("List1", QString(), {120, 120, 4400, 6200});
    List1->setCursor(Qt::PointingHandCursor);
    Data1 = new platform::db::DataSource(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->setRecordsetType(platform::db::RecordsetType::Snapshot);

    label(1, QString(), {4700, 120, 6700, 285})->setStyleSheet(QStringLiteral("font-weight: bold;"));
    label(10, QStringLiteral("α.α."), {4700, 540, 1900, 285});
    label(0, QString(), {6700, 540, 1500, 285});
    label(19, QStringLiteral("✚"), {8400, 480, 400, 360})->setStyleSheet(QStringLiteral("font-size: 14pt;"));
    label(20, QStringLiteral("✓"), {8900, 480, 400, 360})->setStyleSheet(QStringLiteral("color: red; font-size: 14pt;"));
    label(16, QStringLiteral("Αρχικό μαθητολόγιο"), {4700, 960, 1900, 285});
    label(18, QString(), {6700, 960, 900, 285});
    label(17, QString(), {7700, 960, 3700, 285});
    label(9, QStringLiteral("Δημιουργήθηκε"), {4700, 1380, 1900, 285});
    label(2, QString(), {6700, 1380, 4700, 285});
    label(11, QStringLiteral("Δημιουργός"), {4700, 1800, 1900, 285});
    label(3, QString(), {6700, 1800, 4700, 285});
    label(12, QStringLiteral("Περιλαμβάνει γραμμένους ή/ και εξετασθέντες από έως"), {4700, 2220, 6700, 285});
    label(4, QString(), {4700, 2580, 1500, 285});
    label(5, QString(), {6300, 2580, 1500, 285});
    label(6, QString(), {7900, 2580, 1500, 285});
    label(7, QString(), {9500, 2580, 1500, 285});
    label(13, QStringLiteral("Αναγραφόμενη Ημ."), {4700, 3000, 1900, 285});
    label(8, QString(), {6700, 3000, 4700, 285});
    label(21, QStringLiteral("Σχολή-Παράρτημα"), {4700, 3420, 1900, 285});
    label(22, QString(), {6700, 3420, 4700, 285});
    label(14, QString(), {4700, 3840, 6700, 700})->setStyleSheet(QStringLiteral("color: blue;"));
    Label1[14]->setWordWrap(true);
    label(15, QString(), {4700, 4560, 6700, 700})->setStyleSheet(QStringLiteral("color: red;"));
    Label1[15]->setWordWrap(true);
    Label1[15]->hide();
    Label1[19]->hide();
    Label1[20]->hide();

    imgPrint = b.add<QPushButton>("imgPrint", QStringLiteral("Εκτύπωση"), {4700, 5500, 1500, 450});
    imgPrint->setToolTip(QStringLiteral("Τυπώνει το επιλεγμένο μαθητολόγιο στην οθόνη ή τον εκτυπωτή"));
    ImgLock = b.add<QPushButton>("ImgLock", QStringLiteral("Κλείδωμα"), {6300, 5500, 1500, 450});
    ImgLock->setToolTip(QStringLiteral("Κλειδώνει το επιλεγμένο μαθητολόγιο"));
    imgReset = b.add<QPushButton>("imgReset", QStringLiteral("Επαναφορά ΑΜ"), {7900, 5500, 1700, 450});
    imgReset->setToolTip(QStringLiteral("Επαναφέρει τους ΑΜ και ΑΑ σύμφωνα με το υποδειχθέν"));
    ImgDelete = b.add<QPushButton>("ImgDelete", QStringLiteral("Διαγραφή"), {9700, 5500, 1500, 450});
    ImgDelete->setToolTip(QStringLiteral("Διαγράφει το επιλεγμένο μαθητολόγιο από το ιστορικό αρχείο"));
    // Hidden until BookHistoryListFill has found a book for them to act on. Without autoDefault,
    // Enter doesn't press one that merely has the focus in the dialog.
    for (QPushButton *p : {ImgLock, imgReset, ImgDelete, imgPrint}) {
        p->setAutoDefault(false);
        p->hide();
    }
    cmdEnd = b.add<QPushButton>("cmdEnd", QStringLiteral("Έξοδος"), {9700, 6300, 1500, 450});

    Frame1 = b.add<QGroupBox>("Frame1", QStringLiteral("Έκδοση Συμπληρωματικού Μαθητολογίου"), {11520, 120, 6405, 6630});
    ListStudents = b.add<QListWidget>("ListStudents", QString(), {120, 300, 6165, 5600}, Frame1);
    cmdCreate = b.add<QPushButton>("cmdCreate", QStringLiteral("Δημιουργία"), {4785, 6030, 1500, 450}, Frame1);
    cmdCreate->setAutoDefault(false);
    cmdCreate->hide();
    b.enterEsc(cmdEnd, cmdEnd);

    // These labels follow Data1's current row by themselves. The lock mark, the school and the
    // signs for a supplementary book need a decision and are set in List1_Click.
    const std::pair<QLabel *, const char *> bound[] = {{Label1[1], "Title"},    {Label1[0], "ID"},    {Label1[18], "ParentID"},
                                                       {Label1[17], "ParentTableName"}, {Label1[2], "Stamp"}, {Label1[3], "User"},
                                                       {Label1[4], "From"},     {Label1[5], "To"},    {Label1[6], "ExFrom"},
                                                       {Label1[7], "ExTo"},     {Label1[8], "PrintDate"}};
    for (const auto &[control, field] : bound)
        platform::ui::bindControl(control, Data1, QString::fromLatin1(field));

    connectHandler(List1, &QListWidget::currentRowChanged, this, "List1_Click", [this](int) { List1_Click(); });
    // itemChanged comes for any change of an item, not just a tick, so the filling blocks the
    // list's signals.
    connectHandler(ListStudents, &QListWidget::itemChanged, this, "ListStudents_ItemCheck",
                   [this](QListWidgetItem *) { ListStudents_ItemCheck(); });
    connectHandler(cmdCreate, &QPushButton::clicked, this, "cmdCreate_Click", [this] { cmdCreate_Click(); });
    connectHandler(imgPrint, &QPushButton::clicked, this, "imgPrint_Click", [this] { imgPrint_Click(); });
    connectHandler(ImgLock, &QPushButton::clicked, this, "ImgLock_Click", [this] { ImgLock_Click(); });
    connectHandler(ImgDelete, &QPushButton::clicked, this, "ImgDelete_Click", [this] { ImgDelete_Click(); });
    connectHandler(imgReset, &QPushButton::clicked, this, "imgReset_Click", [this] { imgReset_Click(); });
    connectHandler(cmdEnd, &QPushButton::clicked, this, "cmdEnd_Click", [this] { cmdEnd_Click(); });

    platform::ui::runHandler(this, QStringLiteral("Form_Load"), [this] { Form_Load(); });
}

void frmR_Book1Hist::Form_Load()
{
    HistorySchoolID = SettingGet(QStringLiteral("BookIncludeAllSchools")).toBool() ? 0 : State().CurrentSchoolID;
}

void frmR_Book1Hist::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (activated_)
        return;
    // Set before the handler runs, so that another show event during its messages doesn't start it
    // again.
    activated_ = true;
    platform::ui::runHandler(this, QStringLiteral("Form_Activate"), [this] { Form_Activate(); });
}

// The mode is read once, at the first show, so the caller must have set PickListResult before
// opening the window. An empty book list sets closing_, and the students are then not read.
void frmR_Book1Hist::Form_Activate()
{
    SupplementaryMode = State().PickListResult.toString() == kSupplementaryChoice;
    if (SupplementaryMode) {
        Label1[14]->setText(GetMessage(251));
        Label1[15]->setText(GetMessage(253));
        setWindowTitle(GetMessage(255));
    } else {
        // the supplementary frame lies outside the window
        resize(Frame1->x(), height());
    }
    BookHistoryListFill();
    if (closing_)
        return;
    SupplementaryStudentsFill();
}

// closing_ tells Form_Activate at once that the window is going, while the reject itself waits for
// the event loop. The timer is tied to this form and does nothing if the form is destroyed first.
void frmR_Book1Hist::formClose()
{
    closing_ = true;
    // closed from the event loop, so that a modal loop that has not begun yet still ends
    QTimer::singleShot(0, this, [this] { reject(); });
}

// Also run after a lock or a deletion, to read the books afresh; the selection then goes back to
// the first line. If the last book was deleted, the list is empty and the window closes after
// message 252.
void frmR_Book1Hist::BookHistoryListFill()
{
    const WorkingState &s = State();
    const QList<BookHistoryLine> lines =
        BookHistoryListRead(SupplementaryMode, SchoolYearOfDate(SchoolYearStartDateGet()), s.CurrentBranchID, HistorySchoolID);
    // Blocked so that List1_Click doesn't run on a half-filled list or on the rows read before.
    List1->blockSignals(true);
    List1->clear();
    for (const BookHistoryLine &l : lines) {
        auto *item = new QListWidgetItem(l.text, List1);
        item->setData(Qt::UserRole, l.id);
    }
    List1->blockSignals(false);
    if (lines.isEmpty()) {
        information(GetMessage(252));
        formClose();
        return;
    }
    for (QPushButton *p : {imgPrint, ImgLock, imgReset, ImgDelete})
        p->show();
    Data1->close();
    FormDataControlsBind(this, s.RegistryBookDBPath, true);
    // The whole table is read although the list shows a selection of it; List1_Click finds the
    // matching row by its ID.
    Data1->setRecordSource(QStringLiteral("SELECT * FROM REGIST "));
    Data1->refresh();
    List1->setCurrentRow(0);
    // Called directly as well, since setCurrentRow gives no signal when row 0 is already the
    // current one.
    List1_Click();
}

// Finds the selected book's row by ID, since the order of the list and of REGIST need not agree.
// Moving the current row refreshes the bound labels; the rest is set by hand. A supplementary book
// hides the student frame, so a new one can be started from a main book alone.
void frmR_Book1Hist::List1_Click()
{
    QListWidgetItem *item = List1->currentItem();
    if (!item || !Data1->isOpen())
        return;
    const qint32 id = item->data(Qt::UserRole).toInt();
    // The search goes by rowCount, so the rows must all be fetched first.
    Data1->fetchAll();
    Data1->moveFirst();
    for (int row = 0; row < Data1->rowCount(); ++row) {
        if (NullToDefault(Data1->value(row, QStringLiteral("ID"))).toInt() == id) {
            Data1->setCurrentRow(row);
            break;
        }
    }
    const int row = Data1->currentRow();
    SelectedBookIsChild = NullToDefault(Data1->value(row, QStringLiteral("IsChild"))).toBool();
    Frame1->setVisible(!SelectedBookIsChild);
    Label1[15]->setVisible(SelectedBookIsChild);
    Label1[19]->setVisible(!SelectedBookIsChild);
    Label1[20]->setVisible(NullToDefault(Data1->value(row, QStringLiteral("CertifiedLocked"))).toBool());
    Label1[22]->setText(BookSchoolText(NullToDefault(Data1->value(row, QStringLiteral("SchoolsAll"))).toBool(),
                                       Data1->value(row, QStringLiteral("SchoolID"))));
    // Taken out of the line's displayed text, so a change to the format of the list's lines must
    // keep the table name readable here.
    SelectedBookTableName = BookHistoryLineTableName(item->text());
    SelectedBookID = id;
}

// The first argument of SQL 158 is a piece of SQL text: a single space for all schools, or a
// condition on the current school's number.
void frmR_Book1Hist::SupplementaryStudentsFill()
{
    const WorkingState &s = State();
    const BoundSql q = book_.Check1[0]->isChecked()
                           ? GetSQL(158, {SqlFragment(" "), SchoolYearOfDate(SchoolYearStartDateGet())})
                           : GetSQL(158, {SqlFragment(" AND M_ETHSIA.SCHOOL_ID=") + SqlFragment::number(s.CurrentSchoolID),
                                          SchoolYearOfDate(SchoolYearStartDateGet())});
    QString dataField = QStringLiteral("ETHSIA_ID");
    // Setting flags and check states would raise itemChanged for each student. The one call after
    // unblocking brings the create button into line with a list that has no ticks.
    ListStudents->blockSignals(true);
    ListFillFromSql(s.BranchDBPath, q.sql, ListStudents, QStringLiteral(" "), dataField, q.params);
    for (int i = 0; i < ListStudents->count(); ++i) {
        QListWidgetItem *item = ListStudents->item(i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    if (ListStudents->count() > 0)
        ListStudents->setCurrentRow(0);
    ListStudents->blockSignals(false);
    ListStudents_ItemCheck();
}

// Joins the ticked students' ETHSIA_ID values with commas: ticks on 12 and 15 give "12,15", no
// ticks give an empty text.
QString frmR_Book1Hist::CheckedEnrolmentsList() const
{
    QStringList ids;
    for (int i = 0; i < ListStudents->count(); ++i) {
        if (ListStudents->item(i)->checkState() == Qt::Checked)
            ids << QString::number(platform::ui::listItemData(ListStudents, i).toLongLong());
    }
    return ids.join(QLatin1Char(','));
}

// The button shows while at least one student is ticked, so cmdCreate_Click has a list to pass on.
void frmR_Book1Hist::ListStudents_ItemCheck()
{
    cmdCreate->setVisible(!CheckedEnrolmentsList().isEmpty());
}

// Replacing the marker in PickListResult is what tells the waiting print command to go on. The
// semester and the parent's ID come from the current row of Data1, the main book selected in the
// list.
void frmR_Book1Hist::cmdCreate_Click()
{
    State().PickListResult = Variant(CheckedEnrolmentsList());
    const QString semester = NullToDefault(Data1->value(Data1->currentRow(), QStringLiteral("Semester"))).toString();
    // A checked radio button can't be unchecked by code while its group is exclusive, so it is the
    // line with true that switches. From A to B, this line does nothing and the next turns B on,
    // which also refills the book window's semester and dates.
    book_.Option1[0]->setChecked(semester == QLatin1String("A"));
    book_.Option1[1]->setChecked(semester == QLatin1String("B"));
    book_.lblParentTableID->setText(QString::number(NullToDefault(Data1->value(Data1->currentRow(), QStringLiteral("ID"))).toInt()));
    closing_ = true;
    accept();
}

void frmR_Book1Hist::imgPrint_Click()
{
    if (!OperationAllowed(98, true))
        return;
    BookReprint(SelectedBookTableName);
}

// Prints from the archive and writes nothing: the REGIST row gives the titles and the school, the
// book's own table gives the lines. A missing row, a name that isn't valid, a missing table or a
// missing header row each ends it with its own message before the viewer opens.
void frmR_Book1Hist::BookReprint(const QString &tableName)
{
    const WorkingState &s = State();
    platform::ui::PointerScope hourglass;
    Database books = OpenDB(s.RegistryBookDBPath, false, true);
    const std::optional<ArchivedBook> book = ArchivedBookRead(books, tableName);
    if (!book) {
        messageBox(GetMessage(1065, {Variant(tableName)}), Buttons::Ok, Icon::Exclamation);
        return;
    }
    // Checked before the name is used to open a table, because a table name can't be bound as a
    // parameter.
    if (!BookArchiveTableNameValid(book->tableName)) {
        messageBox(GetMessage(1063, {Variant(book->tableName)}), Buttons::Ok, Icon::Exclamation);
        return;
    }
    platform::db::Recordset lines;
    try {
        lines = ArchivedBookLinesOpen(books, book->tableName);
    } catch (const platform::Error &e) {
        // Just a missing table becomes a message; other errors go on to the caller.
        if (e.number() != platform::db::err::TableNotFound)
            throw;
        messageBox(GetMessage(1064, {Variant(book->tableName)}), Buttons::Ok, Icon::Exclamation);
        return;
    }
    platform::report::RecordsetSource records(lines);
    lines.close();

    // Book 12 that completes book 7 is printed as "12 συμ/κό του: 7", a main book as its number
    // alone.
    QString number = bookNumber(book->id);
    if (book->isChild)
        number += QStringLiteral(" συμ/κό του: ") + NullToDefault(book->parentId).toString();
    platform::report::Report &report = BookReport();
    // the header of the book's own school, whichever school is current now
    const QString missing = BookReportHeaderSet(report, qint32(NullToDefault(book->schoolId).toInt()));
    if (!missing.isEmpty()) {
        messageBox(GetMessage(1060, {Variant(missing)}), Buttons::Ok, Icon::Exclamation);
        return;
    }
    const QString title = book->title.trimmed();
    report.setTitle(title);
    const std::pair<const char *, QString> texts[] = {{kBookNumberText, number},         {kBookTitleText, title},
                                                      {kBookSumText, book->sumText},     {kBookPrintDateText, book->printDate},
                                                      {kBookDatabasePathText, s.RegistryBookDBPath}, {kBookTableNameText, book->tableName}};
    for (const auto &[object, text] : texts)
        report.object(QString::fromLatin1(object))->setText(text);
    BookReportPictureSet(report);

    // The viewer gets pointers to the report and the records, so both must live until exec
    // returns; records is declared before it and goes after it.
    frmCRView view(this);
    view.PrpCaption = QStringLiteral("Ιστορικό Εκτυπώσεων Μαθητολογίου");
    view.PrpReport = &report;
    view.PrpRecSet = &records;
    view.PrpPaperOrient = 2;
    view.exec();
}

// The lock is read again from the database instead of trusting the mark on screen. A failed
// reading ends the command, and so does a BookLock that gives false, without a log entry.
void frmR_Book1Hist::ImgLock_Click()
{
    if (!OperationAllowed(97, true))
        return;
    const QString title = GetMessage(260, {Variant(bookNumber(SelectedBookID))});
    const Variant locked = BookLockedGet(SelectedBookID);
    if (IsErrorValue(locked))
        return;
    if (NullToDefault(locked).toBool()) {
        information(GetMessage(261), title);
        return;
    }
    // A supplementary book can be locked once its main book is. If book 12 completes an unlocked
    // book 7, message 262 names 7 and nothing changes.
    if (SelectedBookIsChild) {
        const Variant parent = BookParentGet(SelectedBookID);
        if (IsErrorValue(parent))
            return;
        const qint32 parentId = qint32(NullToDefault(parent).toInt());
        const Variant parentLocked = BookLockedGet(parentId);
        if (IsErrorValue(parentLocked))
            return;
        if (!NullToDefault(parentLocked).toBool()) {
            information(GetMessage(262, {Variant(bookNumber(parentId))}), title);
            return;
        }
    }
    if (!warningYes(GetMessage(259), title) || !warningYes(GetMessage(259), GetMessage(219)))
        return;
    if (!BookLock(SelectedBookID))
        return;
    // Logged before the list is filled again, because the filling selects the first book and
    // overwrites SelectedBookTableName. ImgDelete_Click keeps the same order.
    UserActionLog(QStringLiteral("YPPO Book Locked AM: ") + SelectedBookTableName, QString::fromLatin1(kNoQuery), false);
    messageBox(GetMessage(263));
    BookHistoryListFill();
}

// A locked book is refused with message 264, by a fresh reading of its lock. Two questions must
// both be answered Yes; the second isn't asked after a No.
void frmR_Book1Hist::ImgDelete_Click()
{
    if (!OperationAllowed(96, true))
        return;
    const QString title = GetMessage(225, {Variant(bookNumber(SelectedBookID))});
    const Variant locked = BookLockedGet(SelectedBookID);
    if (IsErrorValue(locked))
        return;
    if (NullToDefault(locked).toBool()) {
        information(GetMessage(264), title);
        return;
    }
    if (!warningYes(GetMessage(224), title) || !warningYes(GetMessage(254), GetMessage(226)))
        return;
    BookDelete(List1->currentItem()->data(Qt::UserRole).toInt(), SelectedBookIsChild);
    UserActionLog(QStringLiteral("YPPO Book Deleted: ") + SelectedBookTableName, QString::fromLatin1(kNoQuery), false);
    BookHistoryListFill();
}

// Needs the same right as locking, then two Yes answers. The restore is one transaction, so any
// status but Restored means that no number was changed, and just a message follows.
void frmR_Book1Hist::imgReset_Click()
{
    if (!OperationAllowed(97, true))
        return;
    if (!warningYes(GetMessage(217), GetMessage(218)) || !warningYes(GetMessage(217), GetMessage(219)))
        return;
    BookRestoreResult r;
    {
        // The inner block ends the hourglass before any message is shown.
        platform::ui::PointerScope hourglass;
        r = BookNumbersRestore(SelectedBookTableName);
    }
    // A null text means that the message takes no parameter, as with Busy.
    const auto stop = [](long message, const QString &param = QString()) {
        messageBox(param.isNull() ? GetMessage(message) : GetMessage(message, {Variant(param)}), Buttons::Ok, Icon::Exclamation);
    };
    // Restored alone leaves the switch and reaches the log and message 220. A status added to the
    // enum needs its own returning case, or it would be logged as a success.
    switch (r.status) {
    case BookRestoreStatus::Restored:
        break;
    case BookRestoreStatus::BookMissing:
        return stop(1065, SelectedBookTableName);
    case BookRestoreStatus::InvalidName:
        return stop(1063, SelectedBookTableName);
    case BookRestoreStatus::TableMissing:
        return stop(1064, SelectedBookTableName);
    case BookRestoreStatus::NoPeriodEnd:
        return stop(1067, SelectedBookTableName);
    case BookRestoreStatus::Busy:
        return stop(1066);
    }
    UserActionLog(QStringLiteral("YPPO Book Reset AM: ") + SelectedBookTableName, QString::fromLatin1(kNoQuery), false);
    messageBox(GetMessage(220));
}

// PickListResult is left as it was, so a print command waiting for students still finds its marker
// and stops.
void frmR_Book1Hist::cmdEnd_Click()
{
    closing_ = true;
    reject();
}

}  // namespace varto
