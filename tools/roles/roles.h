#pragma once
// VartoUserRoles, the user roles program: an administrator logs in by name and access code, then
// maintains the roles of the main program's operators and the operations each role may not use
// (PersonsRoles.OperationsExcluded of COMMON.MDB, which the main program's rights check reads).
//
// What the windows do is here, without widgets: the program's state, the login check, the
// program's own user-action writer, the checks that keep at least one role able to administer
// roles, and the operations list of the permissions window. Every value from the operator
// reaches SQL bound or as a number the code checked.

#include "platform/base/variant.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace roles {

using platform::Variant;

inline constexpr char kProgramTitle[] = "VartoUserRoles";

namespace text {
inline const QString WrongData = QStringLiteral("Λανθασμένα στοιχεία. Προσπαθήστε εκ νέου");
inline const QString RoleRefused = QStringLiteral("Ο ρόλος που έχετε δεν επιτρέπει τη χρήση αυτού του λογισμικού");
inline const QString NoUserActions = QStringLiteral(
    "Δεν υπάρχει το αρχείο καταγραφής ενεργειών χρηστών:\r\n%1\r\n"
    "Ξεκινήστε μία φορά το Varto 2000 σε αυτόν τον φάκελο δεδομένων και δοκιμάστε ξανά.");
inline const QString EmptyRow = QStringLiteral("Έχετε επιλέξει κενή γραμμή");
inline const QString NewRoleName = QStringLiteral("Νέος Ρόλος");
inline const QString NewRoleDescription = QStringLiteral("Σύντομη περιγραφή του ρόλου");
inline const QString ListItemNotNumber = QStringLiteral(
    "Οι διαδικασίες που εξαιρούνται γράφονται ως αριθμοί διαδικασιών χωρισμένοι με \",\" (π.χ. 12,7).\r\n"
    "Το \"%1\" δεν είναι αριθμός διαδικασίας.");
inline const QString RoleInUse = QStringLiteral(
    "Ο ρόλος '%1' δεν μπορεί να διαγραφεί: τον έχουν %2 χειριστές.");
inline const QString LastAdminRole = QStringLiteral(
    "Η αλλαγή δεν έγινε: δεν θα έμενε κανένας ενεργός ρόλος με πρόσβαση στη διαχείριση χειριστών "
    "(διαδικασίες 24 και 135), και κανείς δεν θα μπορούσε να διαχειριστεί ξανά τους ρόλους.");
inline const QString LoginTitle = QStringLiteral("VartoUseRoles εισαγωγή κωδικού");
inline const QString SaveTitle = QStringLiteral("VartoUserRole, Αλλαγή πρόσβασης διαδικασιών");
inline const QString NoOperation = QStringLiteral("Δεν έχετε επιλέξει διαδικασία");
inline const QString DiscardQuestion =
    QStringLiteral("Οι αλλαγές που ενδεχομένως κάνατε θα απορριφθούν\r\nΣυμφωνείτε;");
inline const QString DiscardTitle = QStringLiteral("Απόρριψη ενδεχομένων αλλαγών");
inline const QString SaveQuestion = QStringLiteral(
    "Στο εξής οι χρήστες που έχουν ρόλο '%1' θα έχουν πρόσβαση μόνο στις διαδικασίες που μόλις "
    "επιλέξατε\r\nΣυμφωνείτε;");
inline const QString SaveQuestionTitle = QStringLiteral("Αλλαγή πρόσβασης σε διαδικασίες");
inline const QString Saved = QStringLiteral("Οι αλλαγές αποθηκεύτηκαν, Πατήστε 'OK'");
}  // namespace text

// The program's state, set once and read by every window.
struct RolesState {
    QString DataFolderPath;
    QString CommonDBPath;
    QString UserActionsDBPath;
    qint32 CurrentUserID = 0;
    QString CurrentUserName;  // as typed, not trimmed
    bool LoginAccepted = false;
    // The role the roles window hands to the permissions window.
    qint32 SelectedRoleID = 0;
    QString SelectedRoleOperationsExcluded;
    QString SelectedRoleName;
};
RolesState &State();

// Finds the installation and forms the paths of its databases (an installation that is not
// found gives the paths under "", and the first database access fails).
void RolesPathsFind();

// The login check of the login window: the operator of that name (trimmed, any letter case) and
// access code, whose role lets him administer operators. Shows "Λανθασμένα στοιχεία..." for an
// unknown name or code (the built-in operators' codes included); every operator found leaves the
// user action of the login, also when his role refuses him.
bool UserIsValid(const QString &typedName, const QString &typedCode);

// True when the excluded list lets a role use this program: neither operation 24 nor 135 is a
// whole item of it (blanks beside "," ignored, as the main program's rights check reads it).
bool RoleAdmitsProgram(const QString &operationsExcluded);

// The data text of a user action: the rows of the query as this program writes them (each value
// followed by ";", the last one removed on lines longer than 2 characters; "NULL", dd/mm/yyyy,
// Yes/No, "{Memo}", ";" in a value as "|"), "No record" without rows.
QString ActionDataText(const QString &dbPath, const QString &sql);
// Adds one row to Actions of UserActions.MDB and returns its ID. An empty dbPath means
// COMMON.MDB; with queryIsTable "SELECT * FROM " goes before the query; "No Query" writes
// "No Data". This program never makes UserActions.MDB: when it is missing the operator is told and
// the program ends.
qint32 UserActionLog(const QString &title, const QString &query, bool queryIsTable, const QString &dbPath = QString());

// An excluded list as typed: the whole numbers joined by "," without blanks, " " for none; nothing
// when an item is not a whole number (`badItem` then holds it).
std::optional<QString> OperationsExcludedNormalise(const QString &typed, QString *badItem = nullptr);

// The state of one role after a change, for the check that some role can still administer roles.
struct RoleChange {
    qint32 id = 0;  // 0: a role not stored yet
    bool deleted = false;
    bool active = true;
    bool hidden = false;
    QString operationsExcluded;
};
// True when, with the change made, some active role that is not hidden still admits this program.
bool AdmittingRoleRemains(const RoleChange &change);
// The number of operators whose role it is.
int RoleHolders(qint32 roleId);
// Why a role may not be deleted (its holders, or the last role admitting this program); "" when it may.
QString RoleDeleteRefusal(qint32 roleId, const QString &roleName);

// The roles window's rows: the active roles that are not hidden. When there is none, one is made
// ("Νέος Ρόλος", active) and true is returned.
inline constexpr char kRolesSource[] = "SELECT * FROM PersonsRoles WHERE Active AND (NOT HIDDEN)";
bool FirstRoleEnsure();

// One line of the permissions window's list.
struct OperationItem {
    qint32 id = 0;
    QString text;  // group (padded with "." or cut to 20), " - ", name, ", ", description
    bool ticked = true;
};
QString OperationItemText(const Variant &group, const Variant &name, const Variant &description);
// The operations in the order of their groups, ticked unless the role's list excludes them.
QList<OperationItem> OperationsListRead(const QString &operationsExcluded);
// The list to store: the ids of the unticked items in list order joined by ",", " " for none.
QString ExcludedListBuild(const QList<OperationItem> &items);
// The path ("container -> group -> name") and the description of an operation, or "%ERROR%"
// after GetField's message when it is gone.
QString OperationPath(qint32 id);
QString OperationDescription(qint32 id);

// The save of the permissions window after the operator's Yes: the user action with the role's
// row as it stood, then `store` writes the list (through the roles grid).
void RoleOperationsSave(qint32 roleId, const QString &list, const std::function<void(const QString &)> &store);

}  // namespace roles
