// The documents a student owes: the default expiry, the types and their guards, adding and
// deleting a document, and the documents tab with its dialog driven offscreen.
#include "core/core_state_fixture.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/text_utils.h"
#include "platform/base/error.h"
#include "platform/db/data_source.h"
#include "platform/os/clock.h"
#include "students/StudentsForm.h"
#include "students/frmS_DocumentsAdd.h"
#include "students/student_documents.h"
#include "students/students.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"
#include "support/typing.h"
#include "students/students_state.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

using namespace varto;
using platform::Variant;

namespace {

// The default expiry and the stored time stamps are worked out from this moment: twelve months on
// gives 18 December 2027.
const QDateTime kNow(QDate(2026, 12, 18), QTime(10, 30, 0));

// These tests cover the document functions first on their own and then through the card's
// documents tab and its dialog. SetUp fixes the user, the clock and a default expiry of twelve
// months, and adds student 2408 with no documents. The checks read both the branch tables and the
// titles in the action log. Because the dialog is modal, it is worked through inDialog(), which
// runs the given steps while the click on the add button is still waiting.
class StudentDocumentsTest : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        WorkingState &s = State();
        testsupport::StudentsCardStatePrepare(s);
        // The name is written into the User column of a new document, and a test below reads it
        // back.
        s.CurrentUserName = QStringLiteral("Μαρία");
        UserActionsDBEnsure();
        setSetting(QStringLiteral("SearchTimerInterval"), QStringLiteral("0"));
        setSetting(QStringLiteral("DocumentsDateDefaultAfterMonths"), QStringLiteral("12"));
        // The surname index is filled with TextGreekUpper, the program's own function, so that it
        // holds the same form of the name that the function yields elsewhere.
        exec(branch_, QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, PATRVNYMO, EPVNYMO_INDEX) "
                                     "VALUES (2408, 'Αλεξίου', 'Μαρία', 'Κώστας', ?)"),
             {TextGreekUpper(QStringLiteral("Αλεξίου"))});
    }
    void TearDown() override
    {
        delete main_;
        // The instance is asked for again after the main window is gone, not kept from earlier,
        // because a Qt window deletes its child widgets along with itself.
        if (StudentsForm *f = StudentsFormInstance(false))
            delete f;
        CoreStateTest::TearDown();
    }

    // Updates only: a setting whose line was deleted stays missing.
    void setSetting(const QString &name, const QString &value)
    {
        exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE LINE_NAME = ?"), {value, name});
    }
    // Returns the titles oldest first, so last() is the newest one.
    QStringList actionTitles()
    {
        QStringList out;
        auto db = platform::db::Database::open(State().UserActionsDBPath);
        for (auto rs = db.openRecordset(QStringLiteral("SELECT ActionTitle FROM Actions ORDER BY ID"),
                                        platform::db::RecordsetType::Snapshot);
             !rs.eof(); rs.moveNext())
            out.append(rs.value(QStringLiteral("ActionTitle")).toString());
        return out;
    }
    // Keeps the window in main_ for TearDown and returns the form, or null if it did not open.
    // Meant to be called once per test.
    StudentsForm *openCard()
    {
        main_ = new QMainWindow;
        testsupport::StudentsFormOpen(main_);
        return StudentsFormInstance(false);
    }
    // Opens the dialog from the card's add button and works it from inside its modal loop.
    static void inDialog(StudentsForm *card, const std::function<void(frmS_DocumentsAdd &)> &drive)
    {
        bool shown = false;
        // Queued before the click below, because that click returns only when the dialog closes.
        // Capturing locals by reference works for the same reason: they are still alive while the
        // dialog runs.
        QTimer::singleShot(0, [&] {
            auto *d = dynamic_cast<frmS_DocumentsAdd *>(QApplication::activeModalWidget());
            // Without the dialog nothing is driven, and shown stays false so that the check at the
            // end reports it.
            if (!d)
                return;
            shown = true;
            drive(*d);
            // A failed ASSERT inside drive leaves only that function, with the dialog still open.
            // Without this cancel the click on the add button would never return and the test run
            // would hang.
            if (d->isVisible())
                d->cmdCancel->click();
        });
        card->cmdDocumentAdd->click();
        EXPECT_TRUE(shown) << "the dialog did not open";
    }

    platform::os::ScopedFixedClock clock_{kNow};
    QMainWindow *main_ = nullptr;
};

TEST_F(StudentDocumentsTest, TheDefaultExpiryAddsCalendarMonthsAndABadSettingCountsAsNone)
{
    // Fractions are cut off, not rounded (3.9 gives 3), and digits stored as text are accepted. A
    // missing, Null, empty or wordy value gives 0, and so does one too large to be a number of
    // months.
    const std::pair<Variant, int> months[] = {{Variant(12.0), 12}, {Variant(3.9), 3},       {Variant(), 0},
                                              {Variant::null(), 0}, {Variant("6"), 6},      {Variant("έξι"), 0},
                                              {Variant(""), 0},     {Variant(1.0e12), 0}};
    for (const auto &[setting, expected] : months)
        EXPECT_EQ(DocumentsMonthsAhead(setting), expected) << setting.toString().toStdString();

    EXPECT_EQ(DocumentExpiryDefault(), QDate(2027, 12, 18));
    // This clock replaces the fixture's for the rest of the test. One month after 31 January 2024
    // has no day 31, so the result falls back to 29 February, the last day of that leap year.
    platform::os::ScopedFixedClock endOfJanuary(QDateTime(QDate(2024, 1, 31), QTime(9, 0)));
    setSetting(QStringLiteral("DocumentsDateDefaultAfterMonths"), QStringLiteral("1"));
    EXPECT_EQ(DocumentExpiryDefault(), QDate(2024, 2, 29));
    // With no setting line the default is zero months ahead, which is today on the inner clock.
    exec(common_, QStringLiteral("DELETE FROM SYSTEM_ZQ WHERE LINE_NAME = 'DocumentsDateDefaultAfterMonths'"));
    EXPECT_EQ(DocumentExpiryDefault(), QDate(2024, 1, 31));
}

TEST_F(StudentDocumentsTest, ADocumentIsLoggedOnceWrittenAndATypeInUseCannotGo)
{
    const qint64 type = DocumentTypeCreate(QStringLiteral("Ιατρική βεβαίωση"));
    ASSERT_GT(type, 0);
    // An empty name creates no type, and 0 stands for 'nothing created'.
    EXPECT_EQ(DocumentTypeCreate(QString()), 0);
    StudentDocumentEntry e{type, QStringLiteral("Ιατρική βεβαίωση"), Variant(qint64(2408)), QDate(2027, 6, 30),
                           QStringLiteral("Από τον παιδίατρο")};
    const qint64 doc = StudentDocumentAdd(e);
    EXPECT_EQ(actionTitles(), QStringList{QStringLiteral("Document Added Ιατρική βεβαίωση AGM:2408")});
    // Joining the columns checks the row in one go. In SQLite a single Null would make the whole
    // text Null, so this also shows that none of them was left empty.
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT AGM || '|' || AS_Documents_ID || '|' || date(ExpireDate) || '|' || "
                                             "Comments || '|' || BRANCH_ID || '|' || SCHOOL_ID || '|' || User || '|' || "
                                             "TimeStamp || '|' || DELETED FROM M_DOCUMENTS"))
                  .toString(),
              QStringLiteral("2408|%1|2027-06-30|Από τον παιδίατρο|1|1|Μαρία|2026-12-18 10:30:00|0").arg(type));

    EXPECT_EQ(DocumentTypeUseCount(type), 1);
    EXPECT_EQ(DocumentTypeDelete(type), TypeDeleteResult::InUse);
    EXPECT_EQ(DocumentTypeRename(type, QString()), true);  // an empty name changes nothing
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT Name FROM AS_Documents")).toString(), QStringLiteral("Ιατρική βεβαίωση"));

    // One hour later, so the time stamp shows which write set it: adding gave 10:30 and deleting
    // replaces it with 11:30.
    platform::os::ScopedFixedClock later(kNow.addSecs(3600));
    ASSERT_TRUE(StudentDocumentDelete(doc));
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT DELETED || '|' || TimeStamp FROM M_DOCUMENTS")).toString(),
              QStringLiteral("1|2026-12-18 11:30:00"));
    EXPECT_EQ(actionTitles().last(), QStringLiteral("Document Deleted "));
    // The title of a deletion ends without a name, so this query with the document's id is what
    // tells which one it was. The descending order puts the newest log line first, where scalar
    // reads it.
    EXPECT_EQ(scalar(State().UserActionsDBPath, QStringLiteral("SELECT ActionQuery FROM Actions ORDER BY ID DESC")).toString(),
              QStringLiteral("SELECT * FROM M_DOCUMENTS WHERE ID=%1").arg(doc));
    // The only document of this type is now marked deleted and no longer counts as a use. The
    // type's row is really removed, while the document's row stays.
    EXPECT_EQ(DocumentTypeDelete(type), TypeDeleteResult::Deleted);
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT COUNT(*) FROM AS_Documents")).toInt(), 0);
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT COUNT(*) FROM M_DOCUMENTS")).toInt(), 1) << "the deleted document stays";

    // A write that fails leaves no row and no log line.
    exec(branch_, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON M_DOCUMENTS BEGIN SELECT RAISE(ABORT, 'no'); END"));
    // The trigger rejects the insert, so the error reaches the caller. The table must still hold
    // one row and the log its two lines.
    EXPECT_THROW(StudentDocumentAdd(e), platform::Error);
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT COUNT(*) FROM M_DOCUMENTS")).toInt(), 1);
    EXPECT_EQ(actionTitles().size(), 2);
}

TEST_F(StudentDocumentsTest, TheTabAndTheDialogKeepTypesAndDocuments)
{
    StudentsForm *card = openCard();
    ASSERT_NE(card, nullptr);
    card->StudentsMainTab->setCurrentIndex(5);
    EXPECT_FALSE(card->cmdDocumentDelete->isEnabled());
    testsupport::ScriptedPrompts prompts;
    // Messages not answered one by one get Ok, so none of them can leave the test waiting.
    prompts.answerAllWith(platform::ui::Answer::Ok);

    // No types yet: nothing to add, rename, delete or describe; the first type makes them available.
    inDialog(card, [&](frmS_DocumentsAdd &d) {
        EXPECT_EQ(d.DTPicker1->date(), QDate(2027, 12, 18));
        EXPECT_FALSE(d.cmdSave->isEnabled());
        EXPECT_FALSE(d.ImgEdit->isVisible());
        EXPECT_FALSE(d.ImgDelete->isVisible());
        EXPECT_FALSE(d.Text2->isVisible());
        // Cancelling the name question must leave the list empty. The reply is queued before the
        // click because the question is asked inside it.
        prompts.cancelInput();
        d.imgAdd->click();
        EXPECT_EQ(d.DBList1->count(), 0);
        prompts.input(QStringLiteral("Πιστοποιητικό υγείας"));
        d.imgAdd->click();
        ASSERT_EQ(d.DBList1->count(), 1);
        // The new type is selected at once, and with a type selected the save button, the rename
        // picture and the description box become available.
        EXPECT_EQ(d.DBList1->currentRow(), 0);
        EXPECT_TRUE(d.cmdSave->isEnabled());
        EXPECT_TRUE(d.ImgEdit->isVisible());
        EXPECT_TRUE(d.Text2->isVisible());
        // Two different texts: Text2 describes the type and ends up in AS_Documents, while Text1
        // is the comment of this one document in M_DOCUMENTS.
        d.Text2->setPlainText(QStringLiteral("Από ιατρό"));
        testsupport::typeText(d.Text1, QStringLiteral("Προσκομίστηκε"));
        testsupport::saveTestPicture(&d, QStringLiteral("frmS_DocumentsAdd"));
        d.cmdSave->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(scalar(branch_, QStringLiteral("SELECT Description FROM AS_Documents")).toString(), QStringLiteral("Από ιατρό"));
    ASSERT_EQ(card->dt_M_Documents->rowCount(), 1);
    EXPECT_EQ(card->dt_M_Documents->value(0, QStringLiteral("Comments")).toString(), QStringLiteral("Προσκομίστηκε"));
    EXPECT_TRUE(card->cmdDocumentDelete->isEnabled());

    // In use: the type stays; renames show on the card, an empty one changes nothing; a failed
    // write keeps the dialog open with its entries.
    inDialog(card, [&](frmS_DocumentsAdd &d) {
        // The document saved above uses this type, so the delete is answered with a message naming
        // the type and the list keeps its entry.
        d.ImgDelete->click();
        EXPECT_EQ(prompts.lastText(), QStringLiteral("Το αρχέτυπο: Πιστοποιητικό υγείας δεν μπορεί να διαγραφεί. "
                                                     "Υπάρχουν καταχωρήσεις που αναφέρονται σε αυτό"));
        EXPECT_EQ(d.DBList1->count(), 1);
        // The present name is offered as the default, and cancelling leaves it as it was.
        prompts.cancelInput();
        d.ImgEdit->click();
        EXPECT_EQ(prompts.inputDefaults().last(), QStringLiteral("Πιστοποιητικό υγείας"));
        EXPECT_EQ(d.DBList1->item(0)->text(), QStringLiteral("Πιστοποιητικό υγείας"));
        prompts.input(QStringLiteral("Ιατρική βεβαίωση"));
        d.ImgEdit->click();
        EXPECT_EQ(d.DBList1->currentItem()->text(), QStringLiteral("Ιατρική βεβαίωση"));
        // The card behind the open dialog already shows the new name, so a rename has to refresh
        // its list without waiting for the dialog to close.
        EXPECT_EQ(card->dt_M_Documents->value(0, QStringLiteral("Name")).toString(), QStringLiteral("Ιατρική βεβαίωση"));

        // Makes the next save fail in the database, to check that the user's entry is kept for
        // another try.
        exec(branch_, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON M_DOCUMENTS BEGIN SELECT RAISE(ABORT, 'no'); END"));
        testsupport::typeText(d.Text1, QStringLiteral("Δεύτερο"));
        d.cmdSave->click();
        EXPECT_TRUE(prompts.lastText().startsWith(QStringLiteral("Το έγγραφο δεν καταχωρήθηκε:"))) << prompts.lastText().toStdString();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.Text1->text(), QStringLiteral("Δεύτερο"));
        exec(branch_, QStringLiteral("DROP TRIGGER refuse"));
        d.cmdCancel->click();
    });
    EXPECT_EQ(card->dt_M_Documents->rowCount(), 1);

    // The card deletes the document after the question; then the type may go.
    prompts.answer(platform::ui::Answer::No);
    // Answering No must leave the document in the list; only the Yes that follows deletes it.
    card->cmdDocumentDelete->click();
    EXPECT_EQ(card->dt_M_Documents->rowCount(), 1);
    prompts.answer(platform::ui::Answer::Yes);
    card->cmdDocumentDelete->click();
    // The question names the document by its type's new name, given in the dialog above.
    EXPECT_EQ(prompts.lastText(), QStringLiteral("Να διαγραφεί το έγγραφο: Ιατρική βεβαίωση;"));
    EXPECT_EQ(card->dt_M_Documents->rowCount(), 0);
    EXPECT_FALSE(card->cmdDocumentDelete->isEnabled());
    EXPECT_TRUE(scalar(branch_, QStringLiteral("SELECT DELETED FROM M_DOCUMENTS")).toBool());
    // With its only document deleted the type can now be removed. The list is then empty, so
    // saving is disabled again as it was at the start.
    inDialog(card, [&](frmS_DocumentsAdd &d) {
        d.ImgDelete->click();
        EXPECT_EQ(d.DBList1->count(), 0);
        EXPECT_FALSE(d.cmdSave->isEnabled());
        d.cmdCancel->click();
    });
    // Only the two document writes are logged. Creating, renaming and deleting types, the failed
    // save and the refused question leave no line, and the first title keeps the type's old name
    // because it was written before the rename.
    EXPECT_EQ(actionTitles(), (QStringList{QStringLiteral("Document Added Πιστοποιητικό υγείας AGM:2408"),
                                           QStringLiteral("Document Deleted ")}));
}

}  // namespace
