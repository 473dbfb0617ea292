// Charges of earlier school years: the year archives of the branch that hold the student's charges
// in their order, archives skipped when unreadable, and the grid's marks read from the archive.

#include "enrolment/frmS_OldYearsDebts.h"

#include "enrolment_fixture.h"

#include "support/test_pictures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTableWidget>
#include <QTimer>

namespace {

using namespace varto;
using platform::Money;
using platform::Variant;
using platform::ui::Answer;

// Each archive here is a plain file copy of branch_ taken at the moment of the call, so a test
// sets up its charges first and copies afterwards; whatever is written later reaches only one of
// the two files.
class OldYearsTest : public testsupport::EnrolmentTest {
protected:
    void SetUp() override
    {
        EnrolmentTest::SetUp();
        State().CurrentSchoolID = 1;
        folder_ = State().DataFolderPath;
    }
    qint64 charge(const char *reason, const char *amount, const char *paid)
    {
        exec(branch_,
             QStringLiteral("INSERT INTO M_DEBTS (AGM, ETHSIA_ID, MAUHMA, SCHOOL_ID, AITIA, XREVSH, DISCOUNT, PISTVSH, "
                            "HMER_XRE) VALUES (7, 10, 'Πιάνο', 1, ?, ?, 0, ?, '2023-10-20')"),
             {Variant(QString::fromUtf8(reason)), Variant(*Money::fromText(QString::fromLatin1(amount))),
              Variant(*Money::fromText(QString::fromLatin1(paid)))});
        // The highest M_DEBT_ID is taken as the row just inserted; a copy made later keeps the
        // same number, so it serves to tie cash lines to the charge in either file.
        return scalar(branch_, QStringLiteral("SELECT max(M_DEBT_ID) FROM M_DEBTS")).toInt();
    }
    QString archive(const QString &name)
    {
        const QString path = QDir(folder_).filePath(name);
        // QFile::copy does not overwrite an existing file, so a leftover of the same name has to
        // go first.
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(branch_, path)) << name.toStdString();
        return path;
    }
    static QStringList years(const QList<OldYearArchive> &list)
    {
        QStringList out;
        for (const OldYearArchive &a : list)
            out << a.years;
        return out;
    }
    QString folder_;
};

TEST_F(OldYearsTest, TheBranchsArchivesWithTheStudentsChargesInYearOrder)
{
    charge("Δόση", "60", "0");
    // Three names should be listed; 002 is a different branch prefix and ab_cd holds no year
    // digits.
    for (const char *name : {"001SY24_25.MDB", "001SY99_00.MDB", "001SY23_24.MDB", "002SY24_25.MDB", "001SYab_cd.MDB"})
        archive(QString::fromLatin1(name));
    // Readable and well named, but with its charges marked deleted in the copy alone, so 22_23 has
    // nothing to show for the student.
    exec(archive(QStringLiteral("001SY22_23.MDB")), QStringLiteral("UPDATE M_DEBTS SET DELETED = 1"));
    // A well-formed name over bytes that are no database: 21_22 must be passed over without
    // stopping the rest of the list.
    QFile junk(QDir(folder_).filePath(QStringLiteral("001SY21_22.MDB")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a database at all");
    junk.close();

    const QList<OldYearArchive> list = OldYearArchivesList(folder_, QStringLiteral("001"), Variant(7.0));
    // The order is by year and not by text: 99_00 stands for the oldest year and comes first,
    // though as text it would sort last.
    EXPECT_EQ(years(list), QStringList({"99_00", "23_24", "24_25"}));
    EXPECT_EQ(list.first().path, QDir(folder_).filePath(QStringLiteral("001SY99_00.MDB")));
    EXPECT_TRUE(OldYearArchivesList(folder_, QStringLiteral("001"), Variant(8.0)).isEmpty());
}

TEST_F(OldYearsTest, GreyWhenNothingIsOwedAndRedOnCreditInTheArchiveItself)
{
    charge("Εξοφλημένη", "60", "60");
    const qint64 half = charge("Μισό ευρώ", "60", "59.5");
    const qint64 credit = charge("Επί πίστωση", "60", "60");
    const QString path = archive(QStringLiteral("001SY23_24.MDB"));
    // Written after the copy was made, so the credit mark exists only in the archive.
    exec(path, QStringLiteral("INSERT INTO O_TAMEIO (M_DEBT_ID, ONCREDIT, CANCELED) VALUES (?, 1, 0)"), {Variant(credit)});
    // The current branch's cash lines play no part in an archive's charges.
    exec(branch_, QStringLiteral("INSERT INTO O_TAMEIO (M_DEBT_ID, ONCREDIT, CANCELED) VALUES (?, 1, 0)"), {Variant(half)});

    const QList<OldYearCharge> charges = OldYearChargesRead(path, Variant(7.0), 1);
    ASSERT_EQ(charges.size(), 3);
    // The fifth cell is what remains, 60,00 - 60,00 = 0,00, and that zero is what makes the row
    // grey.
    EXPECT_EQ(charges.at(0).cells.mid(0, 5), QStringList({"Πιάνο", "Εξοφλημένη", "60,00", "60,00", "0,00"}));
    EXPECT_TRUE(charges.at(0).grey);
    EXPECT_FALSE(charges.at(1).grey) << "0,50 is still owed";
    // This charge has a credit line in the branch only; a read that looked there would set the
    // mark.
    EXPECT_FALSE(charges.at(1).onCredit);
    EXPECT_TRUE(charges.at(2).onCredit);
    EXPECT_EQ(charges.at(2).cells.at(10), QStringLiteral("Επί πιστώσει"));

    frmS_OldYearsDebts f;
    f.setStudent(Variant(7.0), QStringLiteral("Παππάς Γιώργος"));
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Παππάς Γιώργος - Οικονομικό ιστορικό"));
    ASSERT_EQ(f.lstOldYears->count(), 1);
    EXPECT_EQ(f.lstOldYears->currentRow(), 0);
    EXPECT_EQ(f.Grd_OldDebts->rowCount(), 3);
    // Column 9 is hidden, not removed, so column 10 keeps its index and still holds the credit
    // text.
    EXPECT_TRUE(f.Grd_OldDebts->isColumnHidden(9));
    // The credit charge is also fully paid, 60 of 60, so red has to win over the grey of a zero
    // remainder.
    EXPECT_EQ(f.Grd_OldDebts->item(2, 1)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(f.Grd_OldDebts->item(0, 1)->foreground().color(), QColor(Qt::gray));
    EXPECT_EQ(f.Grd_OldDebts->item(2, 10)->text(), QStringLiteral("Επί πιστώσει"));
    testsupport::saveTestPicture(&f, QStringLiteral("frmS_OldYearsDebts"));
}

TEST_F(OldYearsTest, NoArchiveTellsTheStudentsNumberAndCloses)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answerAllWith(Answer::Ok);
    frmS_OldYearsDebts f;
    f.setStudent(Variant(7.0), QStringLiteral("Παππάς Γιώργος"));
    f.show();
    // The events are processed twice so that work queued during the first round, such as the
    // closing, can also run.
    QApplication::processEvents();
    QApplication::processEvents();
    // The number was given as the double 7.0 and must read as 7 in the message.
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Δεν βρέθηκαν χρεώσεις σε προηγούμενα σχολικά έτη με ΑΓΜ: 7")});
    EXPECT_FALSE(f.isVisible());
}

}  // namespace
