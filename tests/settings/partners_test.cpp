// Partners: the commission of a link and of a partner, the partners report file, linking and
// deleting, the search, and the partners window driven offscreen on a data folder made as the
// data-folder command makes it, with partners, students and their payments made by the tests.
#include "core/data_folder_state.h"
#include "core/messages_counters.h"
#include "core/working_state.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "platform/db/data_source.h"
#include "platform/os/codepage.h"
#include "settings/frmCO_MAIN.h"
#include "settings/frmT_MessageShow.h"
#include "settings/partners.h"
#include "settings/settings.h"
#include "support/db_fixture.h"
#include "support/recording_launcher.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"
#include "support/typing.h"
#include "support/viewer_capture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <iostream>
#include <memory>

using namespace varto;
using platform::Money;
using platform::Variant;
using platform::ui::Answer;

namespace {

// Makes an amount from text, with a point for the decimals, so that no binary fraction comes in
// between. The text must be one that Money::fromText can read, since the result is used without a
// check.
Money m(const char *text)
{
    return *Money::fromText(QString::fromLatin1(text));
}

// Rows are written here with plain SQL and not through the functions under test. A test can so set
// up states such as a removed link or an enrolment without payments, and a fault in linking does
// not spoil the tests of the commission.
class PartnersTest : public testsupport::WorkingStateTest {
protected:
    void SetUp() override
    {
        WorkingStateTest::SetUp();
        // Has to come before any helper that writes, because they all take the database path from
        // State().
        useNewDataFolder();
        WorkingState &s = State();
        s.CurrentBranchID = 1;
        s.CurrentSchoolID = 1;
        s.CurrentUserID = 1;
        s.CurrentUserName = QStringLiteral("Δοκιμαστής");
        // No operation is excluded for this user, so the commands that the window tests click are
        // not held back.
        s.CurrentUserOperationsExcluded.clear();
    }

    static QString branch() { return State().BranchDBPath; }

    // The search key is made with PartnerSearchKey, because the search compares what is typed with
    // the stored key and not with the names. An empty mobile is stored as null.
    static qint64 partner(const QString &surname, const QString &name, const char *rate = "0", const char *perStudent = "0",
                          const QString &mobile = QString())
    {
        exec(branch(), QStringLiteral("INSERT INTO COOPERATORS (LNAME, FNAME, INDEXNAME, DefaultCommissionRate, "
                                      "DefaultCommissionPerStudent, PH_MOB) VALUES (?, ?, ?, ?, ?, ?)"),
             {surname, name, PartnerSearchKey(surname, name), QString::fromLatin1(rate).toDouble(), Variant(m(perStudent)),
              mobile.isEmpty() ? Variant::null() : Variant(mobile)});
        // The row just added has the highest ID, as nothing else writes to the test's database at
        // this moment.
        return scalar(branch(), QStringLiteral("SELECT MAX(ID) FROM COOPERATORS")).toInt();
    }
    // A student with one enrolment, and what was collected on it.
    static qint64 enrolment(qint64 agm, const QString &surname, const QString &name, const QString &lesson,
                            const char *collected = "0")
    {
        exec(branch(), QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, EPVNYMO_INDEX, DELETED) VALUES (?, ?, ?, ?, 0)"),
             {Variant(double(agm)), surname, name, TextGreekUpper(surname)});
        exec(branch(), QStringLiteral("INSERT INTO M_ETHSIA (AGM, MAUHMA, DELETED) VALUES (?, ?, 0)"),
             {Variant(double(agm)), lesson});
        const qint64 id = scalar(branch(), QStringLiteral("SELECT MAX(ETHSIA_ID) FROM M_ETHSIA")).toInt();
        // With nothing collected there is no M_DEBTS row at all, so the commission must also cope
        // with a sum over no rows.
        if (m(collected) != Money())
            exec(branch(), QStringLiteral("INSERT INTO M_DEBTS (AGM, ETHSIA_ID, XREVSH, PISTVSH, DELETED) VALUES (?, ?, ?, ?, 0)"),
                 {Variant(double(agm)), id, Variant(m(collected)), Variant(m(collected))});
        return id;
    }
    // Sets the terms of the link directly, without the partner's defaults. A link made with
    // deleted set is there from the start as a removed one.
    static void link(qint64 partnerId, qint64 ethsiaId, const char *rate, const char *perUnit, bool deleted = false)
    {
        exec(branch(), QStringLiteral("INSERT INTO CO_MA_link (COOP_ID, M_ET_ID, CommissionRate, CommissionPerUnit, DELETED) "
                                      "VALUES (?, ?, ?, ?, ?)"),
             {partnerId, ethsiaId, QString::fromLatin1(rate).toDouble(), Variant(m(perUnit)), deleted});
    }
    static int count(const QString &sql) { return int(scalar(branch(), sql).toInt()); }
    // A file that cannot be opened gives no bytes, so the comparison with the expected report
    // fails.
    static QByteArray fileBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Commissions

TEST(PartnerCommissionTest, ALinkEarnsCollectedTimesRatePlusItsAmountInExactCents)
{
    // In the first case 12,5 % of 200 is 25, and the fixed 10 makes 35. The last does the same
    // with a large sum: 125000 + 10.
    const struct {
        const char *collected, *rate, *perUnit, *commission;
    } cases[] = {
        {"200", "12.5", "10", "35"},
        {"0", "12.5", "7.5", "7.5"},  // nothing collected: the fixed amount alone
        {"0.5", "1", "0", "0"},  // 0,005: halfway, to the even cent
        {"1.5", "1", "0", "0.02"},  // 0,015: halfway, to the even cent
        {"0.1", "70", "0.2", "0.27"},  // 0,07 + 0,2 in binary floating point is not 0,27
        {"1000000", "12.5", "10", "125010"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LinkCommission(m(c.collected), m(c.rate), m(c.perUnit)), m(c.commission))
            << c.collected << " x " << c.rate << " % + " << c.perUnit;
}

TEST(PartnerCommissionTest, TheLabelAndTheReportColumnsFormatAmountsAsTheOfficeReadsThem)
{
    // The label leaves out zeros at the end and puts no mark between thousands, unlike the report
    // columns below, which show two decimals.
    EXPECT_EQ(PartnerCommissionLabel(m("35")), QStringLiteral("€ 35"));
    EXPECT_EQ(PartnerCommissionLabel(m("1234.5")), QStringLiteral("€ 1234,5"));
    EXPECT_EQ(PartnerCommissionLabel(Money()), QStringLiteral("€ 0"));
    // Amounts are filled with blanks on the left up to the width: 35 in 10 becomes five blanks and
    // 35,00. A longer one is not cut, so a million takes 12 places in a column of 10. In a width
    // of 5 the thousands get no point, as 1234,00 shows.
    const struct {
        const char *amount;
        int width;
        const char *text;
    } cases[] = {
        {"35", 10, "     35,00"},     {"1234.5", 10, "  1.234,50"}, {"1000000", 10, "1.000.000,00"},
        {"12.5", 5, "12,50"},         {"100", 5, "100,00"},         {"1234", 5, "1234,00"},
        {"10", 9, "    10,00"},       {"12345.675", 9, "12.345,68"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PartnerReportAmount(m(c.amount), c.width), QString::fromUtf8(c.text)) << c.amount << " in " << c.width;
}

TEST_F(PartnersTest, APartnerEarnsOnItsLiveLinksOnly)
{
    const qint64 p = partner(QStringLiteral("Παπαδόπουλος"), QStringLiteral("Γιώργος"));
    link(p, enrolment(1, QStringLiteral("Αλεξίου"), QStringLiteral("Άννα"), QStringLiteral("Πιάνο"), "200"), "12.5", "10");
    link(p, enrolment(2, QStringLiteral("Βλάχου"), QStringLiteral("Μαρία"), QStringLiteral("Κιθάρα")), "50", "5");  // nothing paid
    link(p, enrolment(3, QStringLiteral("Γεωργίου"), QStringLiteral("Νίκος"), QStringLiteral("Βιολί"), "1000"), "10", "0",
         true);
    // The first link gives 25 + 10, the second its fixed 5 alone, together 40. The removed link
    // would have added 100.
    EXPECT_EQ(PartnerCommission(branch(), p), m("40"));
    // A partner without links earns zero, not a null or an error.
    EXPECT_EQ(PartnerCommission(branch(), partner(QStringLiteral("Ζήσης"), QStringLiteral("Νίκος"))), Money());
}

// ---------------------------------------------------------------------------------------------
// The report file

TEST_F(PartnersTest, TheDetailedReportIsWrittenByteForByteAndEachRunMakesANewFile)
{
    // The two blanks inside the surname are printed as one. The full name is longer than its
    // column of 32 characters, so the first name is cut after its first letter.
    const qint64 a = partner(QStringLiteral("Καραγιαννόπουλος  Παπαδημητρίου"), QStringLiteral("Κωνσταντίνος"));
    // The mobile has 11 digits on purpose. The heading line holds 80 characters, so the last digit
    // is not printed.
    exec(branch(), QStringLiteral("UPDATE COOPERATORS SET PH_HOME = '2101234567', PH_JOB = '2109876543', "
                                  "PH_MOB = '69712345678' WHERE ID = ?"),
         {a});
    // Both the name and the amount are too long for their columns, which tests the shortening of
    // the one and the overflow of the other.
    link(a, enrolment(1, QStringLiteral("Αλεξανδροπούλου-Βασιλακοπούλου"), QStringLiteral("Αικατερίνη"), QStringLiteral("Κιθάρα"),
                      "1000000"),
         "12.5", "10");
    link(a, enrolment(2, QStringLiteral("Βλάχου"), QStringLiteral("Μαρία"), QStringLiteral("Κιθάρα"), "200"), "12.5", "10");
    // Added last but printed first: the report goes by name and not by ID.
    partner(QStringLiteral("Ζήσης"), QStringLiteral("Νίκος"));

    const QString rule(80, QLatin1Char('_'));
    // 67 blanks and 13 dashes make the full 80 characters of the line.
    const QString underline = QString(67, QLatin1Char(' ')) + QString(13, QLatin1Char('-'));
    // The total takes 11 places, the euro sign and an amount of width 10, and so ends at column 80
    // as well.
    const QString pad69(69, QLatin1Char(' '));
    const QString crlf = QStringLiteral("\r\n");
    const QString zisis = QStringLiteral("Ζήσης Νίκος                     σπ: , εργ: , κιν: ") + crlf + rule + crlf;
    const QString zisisTotal = pad69 + QStringLiteral("€      0,00") + crlf + underline + crlf + crlf;
    const QString kara = QStringLiteral("Καραγιαννόπουλος Παπαδημητρίου Κσπ: 2101234567, εργ: 2109876543, κιν: 6971234567") +
                         crlf + rule + crlf;
    // The text beside the amounts has room for 35 characters after two blanks. The long one keeps
    // its first 17 and last 15 with three dots between them, so the lesson stays readable. Its
    // amount takes 12 places instead of 10 and moves the rest of the line two to the right.
    const QString karaLines =
        QStringLiteral("  Αλεξανδροπούλου-Β...τερίνη - Κιθάρα1.000.000,00 x 12,50% +    10,00 = 125.010,00") + crlf +
        QStringLiteral("  Βλάχου Μαρία - Κιθάρα                  200,00 x 12,50% +    10,00 =      35,00") + crlf + crlf;
    // The sum of the two lines: 125.010 + 35 = 125.045.
    const QString karaTotal = pad69 + QStringLiteral("€125.045,00") + crlf + underline + crlf + crlf;

    // The last argument chooses the kind of report: 2 lists the links of each partner, 1 gives the
    // totals alone.
    const QString detailed = PartnersReportWrite(branch(), State().ScrapFolderPath, 2);
    EXPECT_EQ(QFileInfo(detailed).fileName(), QStringLiteral("Co000001.rep.txt"));
    // Compared as bytes in Windows-1253, where a Greek letter and the euro sign take one byte
    // each. A blank line stands before the total, also for the partner without links.
    EXPECT_EQ(fileBytes(detailed),
              platform::os::toCodePage(zisis + crlf + zisisTotal + kara + karaLines + karaTotal + crlf,
                                       platform::os::CodePage::Windows1253));

    const QString summary = PartnersReportWrite(branch(), State().ScrapFolderPath, 1);
    // The number goes on from the file already there and does not start again for the other kind
    // of report.
    EXPECT_EQ(QFileInfo(summary).fileName(), QStringLiteral("Co000002.rep.txt"));
    // The summary has the same headings and totals, without the blank line before the total.
    EXPECT_EQ(fileBytes(summary), platform::os::toCodePage(zisis + zisisTotal + kara + karaTotal + crlf,
                                                           platform::os::CodePage::Windows1253));
    EXPECT_TRUE(QFile::exists(detailed)) << "earlier reports stay";
}

TEST_F(PartnersTest, AReportThatFindsNoFolderGivesNoPath)
{
    partner(QStringLiteral("Ζήσης"), QStringLiteral("Νίκος"));
    // The missing folder is not made. The caller learns of the failure from the empty path.
    EXPECT_EQ(PartnersReportWrite(branch(), State().ScrapFolderPath + QStringLiteral("/missing"), 1), QString());
}

// ---------------------------------------------------------------------------------------------
// Links, deletes and the search

TEST_F(PartnersTest, LinkingCopiesTheDefaultTermsAndRefusesWhatWouldCountTwiceOrIsGone)
{
    const qint64 p = partner(QStringLiteral("Παπαδόπουλος"), QStringLiteral("Γιώργος"), "12.5", "10");
    const qint64 e = enrolment(7, QStringLiteral("Αλεξίου"), QStringLiteral("Άννα"), QStringLiteral("Πιάνο"), "200");

    const PartnerLinkResult first = PartnerLinkAdd(branch(), p, e);
    // The later checks use linkId, so the test stops here if there is no link.
    ASSERT_EQ(first.outcome, PartnerLinkOutcome::Linked);
    const auto field = [&](const char *name) {
        return scalar(branch(), QStringLiteral("SELECT %1 FROM CO_MA_link WHERE ID = %2").arg(QLatin1String(name)).arg(first.linkId));
    };
    EXPECT_EQ(field("COOP_ID").toInt(), p);
    EXPECT_EQ(field("M_ET_ID").toInt(), e);
    // The student's number is not passed to PartnerLinkAdd; it is taken from the enrolment.
    EXPECT_EQ(field("M_MA_AGM").toDouble(), 7);
    EXPECT_EQ(field("CommissionRate").toDouble(), 12.5);
    EXPECT_EQ(field("CommissionPerUnit").toDouble(), 10);
    // Had the link followed the new defaults, the commission would be 50 % of 200 + 1 = 101 and
    // not 35.
    exec(branch(), QStringLiteral("UPDATE COOPERATORS SET DefaultCommissionRate = 50, DefaultCommissionPerStudent = 1 WHERE ID = ?"),
         {p});
    EXPECT_EQ(PartnerCommission(branch(), p), m("35")) << "a later change of the defaults leaves the link";

    EXPECT_EQ(PartnerLinkAdd(branch(), p, e).outcome, PartnerLinkOutcome::LinkedAlready);
    // An ID that no enrolment has, as the test made just one.
    EXPECT_EQ(PartnerLinkAdd(branch(), p, e + 100).outcome, PartnerLinkOutcome::EnrolmentMissing);
    // Neither of the refused calls left a row behind.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CO_MA_link")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CO_MA_link WHERE M_MA_AGM = '%ERROR%'")), 0);

    // Another partner may hold the same enrolment; a removed link may be made again.
    const qint64 other = partner(QStringLiteral("Ζήσης"), QStringLiteral("Νίκος"));
    // What may not repeat is the pair of partner and enrolment, not the enrolment alone.
    EXPECT_EQ(PartnerLinkAdd(branch(), other, e).outcome, PartnerLinkOutcome::Linked);
    // Removing sets a flag and keeps the row, so the check for a double link has to pass over
    // flagged rows.
    exec(branch(), QStringLiteral("UPDATE CO_MA_link SET DELETED = 1 WHERE ID = ?"), {first.linkId});
    EXPECT_EQ(PartnerLinkAdd(branch(), p, e).outcome, PartnerLinkOutcome::Linked);
    // The removed link adds nothing more. If it still counted, the sum would be 35 + 101 = 136.
    EXPECT_EQ(PartnerCommission(branch(), p), m("101")) << "the new link takes the new defaults: 50 % of 200 + 1";
}

TEST_F(PartnersTest, DeletingFlagsThePartnerAndItsLinksOnly)
{
    const qint64 p = partner(QStringLiteral("Παπαδόπουλος"), QStringLiteral("Γιώργος"));
    const qint64 other = partner(QStringLiteral("Ζήσης"), QStringLiteral("Νίκος"));
    const qint64 e = enrolment(1, QStringLiteral("Αλεξίου"), QStringLiteral("Άννα"), QStringLiteral("Πιάνο"));
    link(p, e, "10", "0");
    // Both partners are linked to the same enrolment, so a delete that went by the enrolment would
    // show in the other partner's link.
    link(other, e, "10", "0");
    EXPECT_EQ(PartnerDelete(branch(), p), PartnerDeleteOutcome::Deleted);
    // The row is still there to be counted: deleting sets a flag and removes nothing from the
    // table.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM COOPERATORS WHERE DELETED")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CO_MA_link WHERE DELETED AND COOP_ID = %1").arg(p)), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CO_MA_link WHERE NOT DELETED AND COOP_ID = %1").arg(other)), 1);
    // A flagged partner counts as gone, so a second delete is told apart from one that did
    // something.
    EXPECT_EQ(PartnerDelete(branch(), p), PartnerDeleteOutcome::Gone);
}

TEST_F(PartnersTest, TheSearchFindsTheFirstPartnerByKeyPrefixAndWildcardsMatchOnlyThemselves)
{
    // This key and the next both begin with ΠΑΠ. The search for it must give the one that comes
    // first by key, ΠΑΠΑΔ before ΠΑΠΠ.
    const qint64 papa = partner(QStringLiteral("Παπαδόπουλος"), QStringLiteral("Γιώργος"));
    const qint64 pappas = partner(QStringLiteral("Παππάς"), QStringLiteral("Άγγελος"));
    const qint64 percent = partner(QStringLiteral("Α%Β"), QString());
    // The bait for the wildcards: if the underscore stood for any character, typing α_ would find
    // this partner or the one before it.
    partner(QStringLiteral("ΑΧΒ"), QString());
    // The typed text may have small letters and run over from the surname into the first name. An
    // empty text finds nobody, though it is a prefix of every key.
    const struct {
        const char *typed;
        std::optional<qint64> found;
    } cases[] = {
        {"παπ", papa}, {"ΠΑΠΠ", pappas}, {"Παπαδόπουλος γ", papa}, {"zz", std::nullopt}, {"", std::nullopt},
        {"α%", percent}, {"α_", std::nullopt}, {"%", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PartnerSearchFind(branch(), QString::fromUtf8(c.typed)), c.found) << c.typed;
}

// ---------------------------------------------------------------------------------------------
// The window

namespace {

class PartnersWindowTest : public PartnersTest {
protected:
    std::unique_ptr<frmCO_MAIN> open()
    {
        auto w = std::make_unique<frmCO_MAIN>();
        // The unique_ptr owns the window. If closing deleted it too, it would be deleted twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        w->activateWindow();
        // Many tests depend on the keyboard focus, which needs an active window. EXPECT is used
        // because ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        QApplication::processEvents();
        return w;
    }
    // The tests take the usual colour from the box itself before a search, so they do not depend
    // on the palette of the machine.
    static QColor back(QWidget *box) { return box->palette().color(QPalette::Base); }
    static QStringList tips()
    {
        QStringList texts;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *t = dynamic_cast<frmT_MessageShow *>(w); t && t->isVisible())
                texts.append(t->txt->toPlainText());
        return texts;
    }
    // Leaves the box for the partners list, as a click there would.
    static void leave(QWidget *box)
    {
        // Events still waiting from the typing are handled while the box has the focus.
        QApplication::processEvents();
        box->window()->findChild<QTableView *>(QStringLiteral("DBGrid1"))->setFocus(Qt::MouseFocusReason);
        // What leaving the box sets off, such as a save, or a message and the return of the focus,
        // is done when the helper returns.
        QApplication::processEvents();
    }
    // Holds the answers for the prompts and the texts they showed. An answer must be queued before
    // the click or the change of focus that asks.
    testsupport::ScriptedPrompts prompts_;
};

}  // namespace

TEST_F(PartnersWindowTest, WithoutPartnersOnlyTheNewButtonAndTheSearchWork)
{
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Καρτέλες συνεργατών"));
    EXPECT_FALSE(w->SSTab1->isEnabled());
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    EXPECT_FALSE(w->cmdLabels->isEnabled());
    EXPECT_FALSE(w->cmdPrintSummary->isEnabled());
    // This button is hidden, while the summary button stays in sight but disabled. With partners
    // in the list it can be seen again, as the next test shows.
    EXPECT_FALSE(w->cmdPrintDetailed->isVisible());
    EXPECT_FALSE(w->imgSMS->isEnabled());
    EXPECT_TRUE(w->cmdNew->isEnabled());
    testsupport::saveTestPicture(w.get(), QStringLiteral("frmCO_MAIN_empty"));
}

TEST_F(PartnersWindowTest, TheSearchMovesToTheFirstMatchAndGreysTheBoxWhenNothingMatches)
{
    partner(QStringLiteral("Ζήσης"), QStringLiteral("Νίκος"));
    const qint64 papa = partner(QStringLiteral("Παπαδόπουλος"), QStringLiteral("Γιώργος"));
    auto w = open();
    // Taken before anything is typed, to be compared after a match and after clearing.
    const QColor window = back(w->txtSearch);
    testsupport::typeText(w->txtSearch, QStringLiteral("παπ"));
    EXPECT_EQ(w->PartnerId(), papa);
    EXPECT_EQ(w->txtLNAME->text(), QStringLiteral("Παπαδόπουλος"));
    // The list goes by name, so Ζήσης is row 0 and the match is row 1.
    EXPECT_EQ(w->DBGrid1->currentIndex().row(), 1);
    EXPECT_EQ(back(w->txtSearch), window);
    // The text is replaced as a whole, which has to start a search just as typing does.
    w->txtSearch->setText(QStringLiteral("zz"));
    EXPECT_EQ(back(w->txtSearch), QColor(190, 190, 190));
    EXPECT_EQ(w->PartnerId(), papa) << "no match keeps the partner shown";
    w->txtSearch->clear();
    // An empty box finds nobody either, but it does not count as a failed search and gets its
    // colour back.
    EXPECT_EQ(back(w->txtSearch), window);
    EXPECT_TRUE(w->SSTab1->isEnabled());
    EXPECT_TRUE(w->cmdPrintDetailed->isVisible());
    testsupport::saveTestPicture(w.get(), QStringLiteral("frmCO_MAIN"));
}

TEST_F(PartnersWindowTest, ANewPartnerStartsSelectedAndItsKeyFollowsTheNamesIntoTheRow)
{
    partner(QStringLiteral("Ζήσης"), QStringLiteral("Νίκος"));
    auto w = open();
    w->cmdNew->click();
    QApplication::processEvents();
    // The row is in the database from the click on, before a name has been typed.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM COOPERATORS")), 2);
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    EXPECT_EQ(w->txtLNAME->text(), QStringLiteral("{Νέα καταχώρηση}"));
    // With the whole placeholder selected, the first key typed replaces it.
    EXPECT_EQ(w->txtLNAME->selectedText(), QStringLiteral("{Νέα καταχώρηση}"));
    EXPECT_TRUE(w->txtLNAME->hasFocus());

    testsupport::typeText(w->txtLNAME, QStringLiteral("Ρήγας"));
    // The key is the surname, a blank and the first name, in capitals without accents. While there
    // is no first name it ends in the blank.
    EXPECT_EQ(w->txtINDEXNAME->text(), QStringLiteral("ΡΗΓΑΣ "));
    w->txtFNAME->setFocus(Qt::TabFocusReason);
    testsupport::typeText(w->txtFNAME, QStringLiteral("Άρης"));
    EXPECT_EQ(w->txtINDEXNAME->text(), QStringLiteral("ΡΗΓΑΣ ΑΡΗΣ"));
    // Leaving the box writes the names and the key to the row, which the query below reads.
    leave(w->txtFNAME);
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT LNAME || '|' || FNAME || '|' || INDEXNAME FROM COOPERATORS "
                                              "WHERE ID = (SELECT MAX(ID) FROM COOPERATORS)"))
                  .toString(),
              QStringLiteral("Ρήγας|Άρης|ΡΗΓΑΣ ΑΡΗΣ"));
    // The row set is sorted by name and may put the partner in another place after a save, so its
    // position alone would not be enough to stay on it.
    EXPECT_EQ(w->txtLNAME->text(), QStringLiteral("Ρήγας")) << "the list read again stays on the partner";
}

TEST_F(PartnersWindowTest, ADefaultCommissionBoxTakesDigitsWithOneCommaOnly)
{
    const qint64 p = partner(QStringLiteral("Ζήσης"), QStringLiteral("Νίκος"));
    auto w = open();
    // The commission box is on the second tab, and a box on a hidden tab cannot take the focus.
    w->SSTab1->setCurrentIndex(1);
    QApplication::processEvents();
    // Nothing at all, a point in place of the comma, more than one comma, and a sign.
    for (const char *bad : {"", "12.5", "1,2,3", "-1"}) {
        // Cleared in each round, so that the texts compared below hold the message of this round
        // alone.
        prompts_.clear();
        prompts_.answer(Answer::Ok);
        w->txtDefaultCommissionRate->setFocus(Qt::TabFocusReason);
        w->txtDefaultCommissionRate->setText(QString::fromLatin1(bad));
        leave(w->txtDefaultCommissionRate);
        EXPECT_EQ(prompts_.texts(), QStringList{GetMessage(32)}) << bad;
        // The focus goes back to the box, so a wrong value cannot be left behind unnoticed.
        EXPECT_TRUE(w->txtDefaultCommissionRate->hasFocus()) << bad;
    }
    prompts_.clear();
    // The box still has the focus from the last refused value, so leaving it works without setting
    // the focus first.
    w->txtDefaultCommissionRate->setText(QStringLiteral("12,5"));
    leave(w->txtDefaultCommissionRate);
    EXPECT_EQ(prompts_.count(), 0);
    // The comma typed by the user is read as the decimal mark and stored as the number 12.5.
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT DefaultCommissionRate FROM COOPERATORS WHERE ID = %1").arg(p)).toDouble(), 12.5);
}

TEST_F(PartnersWindowTest, LinkingFromTheSearchComputesTheCommissionAndTheRemoveButtonFollowsTheLinks)
{
    const qint64 p = partner(QStringLiteral("Ζήσης"), QStringLiteral("Νίκος"), "12.5", "10");
    const qint64 e = enrolment(5, QStringLiteral("Παπαδοπούλου"), QStringLiteral("Άννα"), QStringLiteral("Πιάνο"), "200");
    // A second student who does not match the text typed below, to show that the list is really
    // filtered.
    enrolment(6, QStringLiteral("Βλάχου"), QStringLiteral("Μαρία"), QStringLiteral("Κιθάρα"));
    auto w = open();
    // The partner has no links yet, so the label starts at zero.
    EXPECT_EQ(w->lblCommission->text(), QStringLiteral("€ 0"));
    w->SSTab1->setCurrentIndex(1);
    EXPECT_EQ(w->dtFound->rowCount(), 0) << "the search starts empty";
    EXPECT_FALSE(w->cmdLinkRemove->isVisible());
    // Nothing is selected in the list of found students, so there is nothing to add.
    EXPECT_FALSE(w->cmdLinkAdd->isVisible());

    const QColor window = back(w->txtStudentSearch);
    testsupport::typeText(w->txtStudentSearch, QStringLiteral("παπ"));
    ASSERT_EQ(w->dtFound->rowCount(), 1);
    EXPECT_EQ(w->dtFound->value(0, QStringLiteral("VIEWFIELD")).toString(), QStringLiteral("Παπαδοπούλου Άννα - Πιάνο"));
    // Selecting an entry is what brings up the add button.
    w->DBList1->setCurrentIndex(w->DBList1->model()->index(0, 0));
    EXPECT_TRUE(w->cmdLinkAdd->isVisible());
    w->cmdLinkAdd->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CO_MA_link WHERE COOP_ID = %1 AND M_ET_ID = %2").arg(p).arg(e)), 1);
    EXPECT_EQ(w->dtLinks->rowCount(), 1);
    EXPECT_TRUE(w->cmdLinkRemove->isVisible());
    // The amount is worked out at this click: 12,5 % of the 200 collected plus 10 gives 35.
    w->cmdCommission->click();
    EXPECT_EQ(w->lblCommission->text(), QStringLiteral("€ 35"));
    testsupport::saveTestPicture(w.get(), QStringLiteral("frmCO_MAIN_links"));

    // The same student is still selected, so a second click tries to make the same link again.
    prompts_.answer(Answer::Ok);
    w->cmdLinkAdd->click();
    // The message names the student and lesson as the list shows them.
    EXPECT_EQ(prompts_.lastText(), GetMessage(1215, {QStringLiteral("Παπαδοπούλου Άννα - Πιάνο")}));
    EXPECT_EQ(w->dtLinks->rowCount(), 1);

    w->txtStudentSearch->setText(QStringLiteral("zz"));
    EXPECT_EQ(back(w->txtStudentSearch), QColor(190, 190, 190));
    w->txtStudentSearch->clear();
    EXPECT_EQ(back(w->txtStudentSearch), window);

    // Removing asks first, so the Yes has to be queued before the click.
    prompts_.answer(Answer::Yes);
    w->cmdLinkRemove->click();
    EXPECT_EQ(prompts_.lastText(), GetMessage(178, {QStringLiteral("Παπαδοπούλου Άννα - Πιάνο")}));
    // The link is flagged and no longer live. The list of links becomes empty, and the remove
    // button goes with it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CO_MA_link WHERE NOT DELETED")), 0);
    EXPECT_EQ(w->dtLinks->rowCount(), 0);
    EXPECT_FALSE(w->cmdLinkRemove->isVisible());
}

TEST_F(PartnersWindowTest, TheLinksGridEditsTheTermsAndTheRelationOnly)
{
    const qint64 p = partner(QStringLiteral("Ζήσης"), QStringLiteral("Νίκος"));
    link(p, enrolment(5, QStringLiteral("Αλεξίου"), QStringLiteral("Άννα"), QStringLiteral("Πιάνο"), "200"), "10", "0");
    auto w = open();
    // The edits go through the grid's model, the way its cell editors pass on what was typed.
    QAbstractItemModel *model = w->DBGrid2->model();
    // Looks the column up by its field name, so the test does not depend on the order of the
    // columns.
    const auto column = [&](const char *field) { return w->dtLinks->fieldIndex(QString::fromLatin1(field)); };
    // The student's name and the enrolment belong to other tables and identify the link, so the
    // grid shows them without letting them be changed.
    EXPECT_FALSE(model->flags(model->index(0, column("VIEWFIELD"))) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(model->index(0, column("ETHSIA_ID"))) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->setData(model->index(0, column("CommissionRate")), QStringLiteral("12,5")));
    EXPECT_TRUE(model->setData(model->index(0, column("Relation")), QStringLiteral("Θείος")));
    w->cmdCommission->click();
    EXPECT_EQ(scalar(branch(), QStringLiteral("SELECT CommissionRate || '|' || Relation FROM CO_MA_link")).toString(),
              QStringLiteral("12.5|Θείος"));
    // 12,5 % of 200 is 25. The old rate of 10 % would give 20, so the edited rate is the one in
    // use.
    EXPECT_EQ(w->lblCommission->text(), QStringLiteral("€ 25"));
}

// Run only in the child process of the test below.
TEST(PartnersChild, DISABLED_HoldBranchWriteLock)
{
    platform::db::Database db = platform::db::Database::open(qEnvironmentVariable("VARTO_CHILD_DB"));
    // The transaction is not committed. It lasts until the end of the test body, and the lock with
    // it.
    platform::db::Transaction t(db);
    // Writes the same value back, so the table keeps its content while the lock is taken.
    db.execute(QStringLiteral("UPDATE COOPERATORS SET LNAME = LNAME"));
    // The flush by endl matters, because the parent waits for this word on a pipe.
    std::cout << "held" << std::endl;
    std::string line;
    // Waits for the parent's line, or for the end of the input if the parent has gone.
    std::getline(std::cin, line);
}

TEST_F(PartnersWindowTest, ADeleteAsksNamingThePartnerAndABusyDatabaseKeepsThePartner)
{
    const qint64 p = partner(QStringLiteral("Ζήσης"), QStringLiteral("Νίκος"));
    link(p, enrolment(5, QStringLiteral("Αλεξίου"), QStringLiteral("Άννα"), QStringLiteral("Πιάνο")), "10", "0");
    // Opened before the lock is taken, so the list is loaded and the delete is the step that meets
    // it.
    auto w = open();
    {
        testsupport::ChildTest child(QStringLiteral("PartnersChild.DISABLED_HoldBranchWriteLock"),
                                     {{QStringLiteral("VARTO_CHILD_DB"), branch()}});
        // Without this wait the delete could run before the lock and succeed.
        ASSERT_TRUE(child.waitForLine(QStringLiteral("held"))) << child.output().toStdString();
        // Two prompts will come: the question, answered with Yes, and then the message that the
        // database is busy.
        prompts_.answer(Answer::Yes).answer(Answer::Ok);
        w->cmdDelete->click();
        // Stops here if a prompt is missing, since the next lines look at the first and the last
        // one.
        ASSERT_EQ(prompts_.count(), 2);
        EXPECT_EQ(prompts_.messages().front().request.title, GetMessage(176, {QStringLiteral("Ζήσης Νίκος")}));
        EXPECT_EQ(prompts_.texts().front(), GetMessage(177));
        EXPECT_TRUE(prompts_.lastText().startsWith(QStringLiteral("Το αρχείο είναι κατειλημμένο.")));
        // Any line will do; it ends the child's wait and with it the lock.
        child.writeLine(QStringLiteral("release"));
        EXPECT_TRUE(child.finish()) << child.output().toStdString();
    }
    // The failed delete changed neither the table nor the list in the window.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM COOPERATORS WHERE NOT DELETED")), 1);
    EXPECT_EQ(w->dtCoop->rowCount(), 1);

    prompts_.clear();
    prompts_.answer(Answer::Yes);
    w->cmdDelete->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM COOPERATORS WHERE NOT DELETED")), 0);
    // The links go together with the partner, so none is left that belongs to a deleted one.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CO_MA_link WHERE NOT DELETED")), 0);
    EXPECT_EQ(w->dtCoop->rowCount(), 0);
    // The last partner has gone, and the window is back in its state for an empty list.
    EXPECT_FALSE(w->cmdDelete->isEnabled());
}

TEST_F(PartnersWindowTest, TheReportOpensOnTheDesktopAndAFailureToOpenItIsSaid)
{
    partner(QStringLiteral("Ζήσης"), QStringLiteral("Νίκος"));
    auto w = open();
    // From here on, files to be opened are recorded by this object and not passed to the desktop.
    testsupport::RecordingLauncher launcher;
    w->cmdPrintDetailed->click();
    // The summary is reached through the menu here and through the button further down, so both
    // ways are covered.
    w->mnuPrintSummary->trigger();
    // The paths are compared in absolute form, since the same folder can be written in more than
    // one way.
    const QString scrap = QDir(State().ScrapFolderPath).absolutePath();
    ASSERT_EQ(launcher.openedWithDesktop().size(), 2);
    EXPECT_EQ(QFileInfo(launcher.openedWithDesktop()[0]).absoluteFilePath(), scrap + QStringLiteral("/Co000001.rep.txt"));
    EXPECT_EQ(QFileInfo(launcher.openedWithDesktop()[1]).absoluteFilePath(), scrap + QStringLiteral("/Co000002.rep.txt"));
    EXPECT_EQ(prompts_.count(), 0);

    // From now on the launcher reports failure. The report is still written; just the opening
    // fails.
    launcher.failToStart();
    prompts_.answer(Answer::Ok);
    w->cmdPrintSummary->click();
    ASSERT_EQ(prompts_.count(), 1);
    // Compares the part of the message before its first slash, as the full text goes on with the
    // path of the file.
    EXPECT_TRUE(prompts_.lastText().startsWith(GetMessage(1217).section(QLatin1Char('/'), 0, 0)));
    // The message names the file, so the user can find and open the report by hand. The number is
    // 3 because two were written before.
    EXPECT_TRUE(prompts_.lastText().contains(QStringLiteral("Co000003.rep.txt"))) << prompts_.lastText().toStdString();
}

TEST_F(PartnersWindowTest, TheLabelsShowThePartnersInTheLabelReport)
{
    partner(QStringLiteral("Ζήσης"), QStringLiteral("Νίκος"));
    partner(QStringLiteral("Παπαδόπουλος"), QStringLiteral("Γιώργος"));
    auto w = open();
    const QString pdf = path(QStringLiteral("labels.pdf"));
    QString caption;
    // Runs the click and catches the report viewer it opens, giving back the pages as a PDF and
    // the caption of the window.
    ASSERT_TRUE(testsupport::viewerCapture([&] { w->cmdLabels->click(); }, pdf, &caption));
    EXPECT_EQ(caption, GetMessage(180));
    QProcess text;
    // The program pdftotext must be installed where the test runs. The dash sends the text to its
    // standard output.
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // Also false if the program could not be started, so the test stops with that and not with a
    // missing name.
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString shown = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(shown.contains(QStringLiteral("Ζήσης"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Παπαδόπουλος"))) << shown.toStdString();
}

TEST_F(PartnersWindowTest, TheSmsQueuesTheMobileOnceAndAnEmptyMobileIsSaid)
{
    partner(QStringLiteral("Ζήσης"), QStringLiteral("Νίκος"));
    const qint64 papa = partner(QStringLiteral("Παπαδόπουλος"), QStringLiteral("Γιώργος"), "0", "0", QStringLiteral("6971234567"));
    auto w = open();
    // The window opens on the first partner by name, Ζήσης, who has no mobile.
    prompts_.answer(Answer::Ok);
    w->imgSMS->click();
    EXPECT_EQ(prompts_.lastText(), QStringLiteral("Το πεδίο 'Κινητό' είναι κενό"));

    // Row 1 is Παπαδόπουλος, the partner with a mobile.
    w->dtCoop->setCurrentRow(1);
    w->imgSMS->click();
    // The second click on the same partner must not queue the number again; it gives a tip with
    // another text.
    w->imgSMS->click();
    QStringList shown = tips(), expected{GetMessage(228), GetMessage(229)};
    // Both lists are sorted, because the tips are found in no promised order.
    shown.sort();
    expected.sort();
    EXPECT_EQ(shown, expected);
    // The queued row also carries the query that the number comes from, with the partner's ID
    // written into it.
    EXPECT_EQ(scalar(State().CommonDBPath, QStringLiteral("SELECT PhoneNumber || '|' || Name || '|' || Role || '|' || Query FROM SMS"))
                  .toString(),
              QStringLiteral("6971234567|Παπαδόπουλος Γιώργος|Συνεργάτης|SELECT PH_MOB FROM COOPERATORS WHERE ID=%1").arg(papa));
    // Tips are windows of their own and do not close with the partners window. Left open, they
    // could turn up in the tips of a later test.
    for (QWidget *t : QApplication::topLevelWidgets())
        if (dynamic_cast<frmT_MessageShow *>(t))
            t->close();
}
