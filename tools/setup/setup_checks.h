#pragma once
// The set-up program's work before it touches an installation, without windows: the options file
// of the update medium, the version field of the installation record, the installed and the new
// data version, the receipts on credit still open, the running main programs, and the
// installation settings that every database needs.
//
// Versions compare as numbers, part by part (21.10 is above 21.5); a version that cannot be read,
// installed or new, ends the run with a message that names it.

#include "platform/base/variant.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace novamo {

inline constexpr char kProgramName[] = "Novamo";
inline constexpr char kWindowCaption[] = "Varto 2000 Update";
inline constexpr char kOptionsFile[] = "Operations.txt";
inline constexpr char kLogFile[] = "Novamosion.Log";
inline constexpr char kUpdateFolder[] = "UPDFILES";
inline constexpr char kModelFile[] = "Cmodel.MDB";
inline constexpr char kAddFolder[] = "ADDULO";
inline constexpr char kClassChangeFolder[] = "GRADMEND";
inline constexpr char kMainProgramFile[] = "Varto2000";
// The installed data version below which receipts on credit must be settled first.
inline constexpr char kReceiptCheckBelow[] = "21.0";

namespace text {
inline const QString VersionTitle = QStringLiteral("Varto Εγκατάσταση νέας έκδοσης");
inline const QString SureQuestion = QStringLiteral("Είσαστε απολύτως σίγουρος;");
inline const QString CreditReceipts =
    QStringLiteral("Υπάρχουν αποδείξεις 'Επί πιστώσει' στο προσωρινό ταμείο\r\n"
                   "Η αναβάθμιση δεν μπορεί να πραγματοποιηθεί\r\n"
                   "Οι αποδείξεις αυτές πρέπει να εξοφληθούν ή να ακυρωθούν πριν την αναβάθμιση");
// %1 the version text as read, %2 the database it comes from.
inline const QString InstalledVersionUnreadable =
    QStringLiteral("Η έκδοση της εγκατεστημένης βάσης δεδομένων δεν μπορεί να διαβαστεί: '%1'\r\n(%2)\r\n"
                   "Η αναβάθμιση δεν θα γίνει.");
inline const QString NewVersionUnreadable =
    QStringLiteral("Η έκδοση του μέσου εγκατάστασης δεν μπορεί να διαβαστεί: '%1'\r\n(%2)\r\n"
                   "Η αναβάθμιση δεν θα γίνει.");
// %1 the model database's path.
inline const QString ModelMissing =
    QStringLiteral("Δεν βρέθηκε η βάση δεδομένων της νέας έκδοσης:\r\n%1\r\nΗ αναβάθμιση δεν θα γίνει.");
// %1 the options file's path.
inline const QString OptionsUnreadable =
    QStringLiteral("Το αρχείο επιλογών '%1' λείπει ή έχει λιγότερες από τέσσερις γραμμές.\r\n"
                   "Το πρόγραμμα εγκατάστασης θα κλείσει.");
// %1 how many, %2 the data folder.
inline const QString MainProgramsRunning =
    QStringLiteral("Το Varto 2000 είναι ακόμη ανοικτό σε %1 υπολογιστή(ές) στον φάκελο δεδομένων\r\n%2\r\n"
                   "Κλείστε το παντού και ξεκινήστε ξανά την αναβάθμιση. Δεν αντιγράφηκε τίποτα.");
// %1 the back-up folder of the run.
inline const QString CopyFailed =
    QStringLiteral("Η αντιγραφή των αρχείων της νέας έκδοσης απέτυχε (δείτε το Novamosion.Log).\r\n"
                   "Η προηγούμενη έκδοση φυλάχθηκε στον φάκελο:\r\n%1\r\n"
                   "Επαναφέρετε την από εκεί πριν ξεκινήσετε το Varto 2000.");
// %1 the main program's file.
inline const QString MainProgramNotStarted = QStringLiteral("Το Varto 2000 δεν ξεκίνησε: %1");
inline const QString NotFound =
    QStringLiteral("Το πρόγραμμα εγκατάστασης δεν μπορεί να εντοπίσει το Varto 2000 ή τη βάση δεδομένων. "
                   "Παρακαλώ κλείστε αυτό το πρόγραμμα και καλέστε την εξυπηρέτηση πελατών.");
}  // namespace text

// The four lines of the options file: the title band's caption and the captions of the three
// options ("-" as the second switches the new version's option off).
struct SetupOptions {
    QString title;
    QString newVersion;
    QString add;
    QString classChange;
};
// Reads Operations.txt of the medium folder; nothing when it is missing or has fewer than four
// lines.
std::optional<SetupOptions> SetupOptionsRead(const QString &mediumFolder);

// Which of the three options the medium and the installation allow (an option not allowed is
// unticked and disabled).
struct OptionsAvailable {
    bool newVersion = true;
    bool add = true;
    bool classChange = true;
};
OptionsAvailable OptionsAvailableFor(const QString &mediumFolder, const SetupOptions &options, bool pastVersion6);

// A folder or file of the medium in any letter case; "" when it is not there.
QString MediumPath(const QString &mediumFolder, const QString &relative);

// Part 0 of the record's third field (the version) as text; part n its n-th "."-separated number
// as a whole number. Anything that cannot be read gives the whole number 0.
platform::Variant RecordVersionPart(const QString &record, int part);

// The installed data version: SYSTEM_ZQ's 'PrVersion' of COMMON.MDB in the data folder ("%ERROR%"
// when the row is missing).
QString DataVersionRead(const QString &dataFolder);
// The new data version: the same row of UPDFILES/Cmodel.MDB of the medium; nothing, after its
// message, when the model database is missing.
std::optional<QString> NewVersionRead(const QString &mediumFolder);
// True when the run may go on: the new version is above the installed one, or the operator
// twice confirms installing it anyway. An unreadable version or a missing model database shows
// its message and gives false.
bool VersionCheckConfirm(const QString &dataFolder, const QString &mediumFolder);
// The installed version when it can be read; otherwise its message and nothing.
std::optional<QString> InstalledVersionChecked(const QString &dataFolder);

// The branch databases of a data folder: every P???.MDB and every BRANCHES.MDBNAME of COMMON.MDB
// that is a plain file name and exists, each once.
QStringList BranchDatabasesOf(const QString &dataFolder);
// True, after its message, when a branch database holds receipts on credit that are neither
// deleted, cancelled nor checked.
bool CreditReceiptsPending(const QString &dataFolder);

// True when programFolder/DBPATH.TXT exists and, with mustExist, its first line names an
// existing folder.
bool DatabaseIsElsewhere(const QString &programFolder, bool mustExist);

// Makes the running main programs quit: up to 1001 rounds per title pattern ("Varto 2000 *", then
// "{.Varto 2000 *", letter case as is), each round sending quit to the window found and letting
// events go on; a round that finds none ends the pattern's loop.
void MainProgramsQuit();
// How many main programs are still registered on the data folder (on any computer).
int MainProgramsRegistered(const QString &dataFolder);

// The installation settings before anything is done: they must be readable and hold the database
// password (else their message is given back); a file opened wider than the rule is put back to
// it. Nothing is ever created here.
std::optional<QString> InstallationSettingsCheck();

}  // namespace novamo
