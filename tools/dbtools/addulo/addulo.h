#pragma once
// Addulo, the record-adding program: brings an installation's databases up to date with the rows
// that an update ships in its additions file _ADD.MDB (beside the program). The additions file is
// a plain database (the maker cannot know an installation's key) whose table D holds one row per
// action:
//
//   DoWhat          "ADD" copy the rows of a source table into a target table, "SHOWCOMMENTS" only
//                   its comment is listed, "PROGSTAMP" names the run's stamp, "DELETEME" deletes
//                   the additions file at the end of the run
//   ToFile          "ADD": the target database ("%DBPATH%", "%VARTOPATH%" and "%FILECOMMON%"
//                   filled in), or exactly "%PN%" for every branch database; "PROGSTAMP": the
//                   stamp name
//   Comment         shown in the log
//   FromTable       "ADD": the table (or saved query) of the additions file whose rows are copied
//   ToTable         "ADD": the table of the target database that receives them
//   MatchField      "ADD": the key field (empty: every source row is added as a new row)
//   ShowField       "ADD": the field that names a row in the log
//   OrderToPerform  the order in which rows are listed and carried out
//   DONE            set when an "ADD" row has been carried out
//
// Tables of the additions file whose names begin with "LESSONS" name lessons (MAUHMA) to relate
// ("Υ") to the school's special lesson ("Ε") in the branch database P001.MDB; L_DONE marks them.
//
// The run writes nothing before it has checked every path it will write (all in the data folder,
// or in the program folder for "%VARTOPATH%") and backed up every database it will change. Each
// action is one transaction on its target together with its DONE mark, so a run that stops leaves
// every action whole or not begun; the next start goes on with the actions not done.

#include "platform/base/variant.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace platform::db {
class Database;
class Recordset;
}  // namespace platform::db

namespace addulo {

using platform::Variant;

inline constexpr char kProgramTitle[] = "Addulo";
inline constexpr char kCaption[] = "KELSORIA -Προσθήκες και ενημερώσεις-";
inline constexpr char kAdditionsFileName[] = "_ADD.MDB";
inline constexpr char kDatabaseNotFound[] =
    "Δεν είναι δυνατός ο εντοπισμός της βάσης δεδομένων του Varto\r\nTo πρόγραμμα ανανέωσης θα τερματιστεί";
inline constexpr char kAdditionsFileNotFound[] =
    "Δεν είναι δυνατός ο εντοπισμός του αρχείου προσθηκών\r\nTo πρόγραμμα ανανέωσης θα τερματιστεί";
inline constexpr char kAlreadyRun[] = "Το πρόγραμμα αυτό έχει ήδη λειτουργήσει και ενημερώσει το κυρίως πρόγραμμα";
inline constexpr char kBackUpLine[] = "Δημιουργία προσωρινού εφεδρικού αρχείου (Back Up)";
inline constexpr char kUpdated[] = "Ενημερώθηκε";
inline constexpr char kAdded[] = "Προστέθηκε";
inline constexpr char kRelateTitle[] = "Συσχέτιση προστεθέντων μαθημάτων";
inline constexpr char kRelated[] = "Συσχετίσθηκε με το ειδικό";
inline constexpr char kNoProgramStamp[] = "No Program Stamp";
// A path of the action table that leads out of the data folder (the path follows).
inline constexpr char kPathRefused[] = "Η διαδρομή δεν βρίσκεται στον φάκελο δεδομένων:\r\n";
inline constexpr char kProgramEnds[] = "\r\nTo πρόγραμμα ανανέωσης θα τερματιστεί";

// The paths of a run; all "" when the data folder is not found.
struct Paths {
    QString installFolder;
    QString dataFolder;
    QString commonDatabase;
    QString branchDatabase;
    QString additionsFile;
};

// The installation by the drive walk alone (no registry record, no registry program), its data
// folder (DBPATH.TXT or DB, which must exist) and the additions file in `programFolder`.
Paths DatabasesPathsFind(const QString &programFolder);

// The paths of the run: without a data folder the message kDatabaseNotFound; then, without the
// additions file (always so after the first message), kAdditionsFileNotFound and false.
bool DatabasesLocate(const QString &programFolder, Paths &paths);

// "%DBPATH%", "%VARTOPATH%" and "%FILECOMMON%" replaced, every occurrence, in that order.
QString PathPlaceholdersExpand(const Paths &paths, const QString &text);

// The databases of the data folder that hold a branch's data: the files named "P???.MDB" in the
// order of the folder listing, then VARTO.MDB when it exists, then the file of each branch of the
// common database (BRANCHES.MDBNAME, a plain file name of the folder) not listed yet. School-year
// archives ("???SY??_??.MDB") are never listed. Empty when there is none.
QStringList DatabaseFilesList(const QString &dataFolder);

// The current row's value of the field of that name (letter case aside); Null and a missing
// field give Empty.
Variant FieldValueByName(const platform::db::Recordset &rs, const QString &name);

// True when a row of the table has the value in the field; the value is bound, so a text of
// digits is still compared as a text.
bool RecordExists(platform::db::Database &db, const QString &table, const QString &field, const Variant &value);

// The log line of a row: the name padded with "." to `width` (cut when longer), then the word.
QString LogLinePadded(const QString &name, int width, const QString &word);

// Raised by the log when the window was closed: the run stops where it stands and the action
// under way is rolled back.
struct RunClosed {};

// One line of the log, underlined with em dashes when asked; it may raise RunClosed.
using InfoAppendFn = std::function<void(const QString &text, bool underline)>;

class AdditionsRun {
public:
    AdditionsRun(Paths paths, InfoAppendFn info);

    const Paths &paths() const { return paths_; }

    // The "PROGSTAMP" row's name, placeholders filled in. Without the row: "GETFIELD ERROR.
    // Find=DoWhat='PROGSTAMP'", then the end of the program through FatalError.
    QString StampName();
    // With `write` false: whether the stamp file exists; with `write` true: the log's whole text
    // written into it (Windows Greek), and whether that succeeded.
    bool ProgramStamp(bool write, const QString &logText = QString());
    // The data folder's stamp file of that name (".TXT" added) and the part that names the
    // back-up files (the name after its last "\").
    QString StampFile(const QString &stampName) const;
    static QString BackUpPart(const QString &stampName);

    // The databases the run will change: P001.MDB, then the target of every "ADD" action not
    // done, "%PN%" templates taken for every branch database.
    QStringList TargetDatabases();
    // The first path the run would write outside its folders (the stamp file and the targets
    // must lie in the data folder, or in the program folder when "%VARTOPATH%" named it); "" when
    // every one lies where it may.
    QString PathRefused(const QString &stampName);
    // Copies every target database through the engine's online back-up to "<file>.<part>", or
    // the next free name beside it; returns the copies made.
    QStringList BackUp(const QString &part);

    void PerDatabaseRowsExpand();
    void CommentsShow();
    // Carries out the "ADD" actions not done; false when there was none.
    bool AddActionsPerform();
    // One action, with the DONE mark of the action table's row `actionRow` in the same
    // transaction.
    void TableRowsAdd(const QString &targetPath, const QString &fromTable, const QString &toTable,
                      const QString &matchField, const QString &showField, qint64 actionRow);
    void LessonTablesRelate();
    // Deletes the additions file when its "DELETEME" row asks for it; true when it is gone.
    bool AdditionsFileDeleteIfAsked();

private:
    void log(const QString &text, bool underline = false) { info_(text, underline); }
    bool lessonTableRelate(const QString &table);

    Paths paths_;
    InfoAppendFn info_;
};

// How the whole run ended.
enum class RunEnd {
    Stopped,  // a message ended it before the work (no installation, no additions file, stamp present, a refused path)
    Closed,  // the window was closed during the run
    Finished,  // the stamp is written: the quit button and the reading pause follow
};

// The whole run in its order: locate, stamp test, back-ups, expansion, date, listing, actions,
// lesson tables, stamp, deletion of the additions file. `logText` gives the log's whole text for
// the stamp file. Errors other than the messages of its steps rise to the caller.
RunEnd AdditionsRunAll(const QString &programFolder, const InfoAppendFn &info, const std::function<QString()> &logText);

}  // namespace addulo
