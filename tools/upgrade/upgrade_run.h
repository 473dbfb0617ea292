#pragma once
// The upgrade run: every database of the installation brought to the model files of the working
// folder, with the data fix-ups of the new version, as one undoable whole.
//
// Before anything changes: the run is refused while an instance of the main program is
// registered on the data folder or a database of the run is open elsewhere, and when the
// installed data version cannot be read; the registry's work-alone hold is kept for the run, so
// no main program starts meanwhile. Then every database of the run is copied byte for byte into
// UNDO/VartoUpdate_<yyyymmdd_HHMMSS> of the data folder (a folder for the owner only). Each
// database is upgraded in one transaction; when one fails, the run stops, that one rolls back and
// each one already changed is put back from its copy, so every file is as it was; the models and
// the RTF files stay.

#include <QString>
#include <QStringList>
#include <optional>

namespace platform::db {
class Database;
}

namespace upgrade {

// The texts of the run, in one place.
inline constexpr char kInstallationNotFound[] =
    "Δεν είναι δυνατός ο εντοπισμός της βάσης δεδομένων του Varto\r\nTo πρόγραμμα ανανέωσης θα τερματιστεί";
inline constexpr char kMainProgramRunning[] =
    "Το πρόγραμμα Varto 2000 είναι ανοικτό σε αυτόν τον φάκελο δεδομένων.\r\n"
    "Κλείστε το σε όλους τους υπολογιστές και ξεκινήστε ξανά την ανανέωση. Δεν έγινε καμία αλλαγή.";
inline constexpr char kDatabaseInUse[] = "Η βάση δεδομένων %1 είναι ανοικτή από άλλο πρόγραμμα.\r\n"
                                         "Κλείστε την και ξεκινήστε ξανά την ανανέωση. Δεν έγινε καμία αλλαγή.";
inline constexpr char kVersionMissing[] =
    "Δεν βρέθηκε η έκδοση δεδομένων (PrVersion) στη βάση %1.\r\nΔεν έγινε καμία αλλαγή.";
inline constexpr char kUndoCopyFailed[] =
    "Δεν ήταν δυνατή η δημιουργία αντιγράφου ασφαλείας της βάσης %1 στον φάκελο %2.\r\nΔεν έγινε καμία αλλαγή.";
inline constexpr char kRunFailed[] = "Η ανανέωση σταμάτησε στη βάση %1:\r\n%2\r\n"
                                     "Όλες οι βάσεις δεδομένων επανήλθαν όπως ήταν πριν από την ανανέωση.";
inline constexpr char kRestoreFailed[] = "Η ανανέωση σταμάτησε στη βάση %1:\r\n%2\r\n"
                                         "Η επαναφορά της βάσης %3 απέτυχε: αντιγράψτε τη από τον φάκελο %4.";

// The four model files, by the names the run looks for in the working folder.
inline constexpr char kBranchModel[] = "Pmodel.mdb";
inline constexpr char kCommonModel[] = "Cmodel.mdb";
inline constexpr char kTemplateModel[] = "Tmodel.mdb";
inline constexpr char kBookModel[] = "YPPOBOOK_MODEL.MDB";
inline constexpr char kKeepModelsMark[] = "DoNotDeleteModels.txt";

struct InstallationPaths {
    QString programFolder;
    QString dataFolder;
    QString common;  // COMMON.MDB
    QString templates;  // REPORTS/TEMPLATE.MDB
    QString books;  // YPPOBOOK.MDB
};

// The installation: the machine record of the main program (else the registry program's text)
// read once, its folder, and its data folder, which must exist. Empty when not found.
std::optional<InstallationPaths> DatabasesLocate();

// The branch-type databases of the data folder, in the run's order: VARTO.MDB (made when missing),
// every P???.MDB, every branch database that BRANCHES of COMMON.MDB names (a plain file name) and
// that is not listed yet, every ???SY?????.MDB.
QStringList BranchDatabases(const InstallationPaths &paths);

// The whole run with the models of `modelsFolder`. True after a whole run; false after its
// message (refused, or stopped and put back).
bool UpgradeRunAll(const InstallationPaths &paths, const QString &modelsFolder);

// The data fix-ups of a branch-type database, inside its upgrade transaction. The payment sources
// are merged by ID (the model's rows added where missing, MyDataCode filled where empty).
void PaymentSourcesMerge(platform::db::Database &model, platform::db::Database &target);
// The date-time fields of DCardDetect filled from the ISO date and the time text where empty;
// returns how many rows did not read (they stay empty).
int DCardDetectTimesFill(platform::db::Database &target);
// The e-invoice lists and chart defaults of installations below 21.0, the missing document types
// below 21.5; installedVersion is the version read at the start of the run.
void MyDataTablesArrange(platform::db::Database &model, platform::db::Database &target, const QString &installedVersion);
// Copies the source table's rows into the target's table by field name: 1 the source is empty,
// 2 skipped because the target has rows and onlyIfEmpty, -1 copied. Errors rise.
int CopyData(platform::db::Database &from, platform::db::Database &to, const QString &table, bool onlyIfEmpty,
             bool emptyTargetFirst);
// The book tables of YPPOBOOK.MDB shaped like the template's YPPO_BOOK (when a template is
// given), links of books made before 2018/04/10 zeroed, and the REGIST fill-in of the books
// without a parent.
void RegistryBookTablesUpgrade(platform::db::Database *templates, platform::db::Database &books);

}  // namespace upgrade
