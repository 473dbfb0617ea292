#pragma once
// The student sets of a branch, without widgets: the changes that the sets window makes and the
// lines of its list of candidate members. A set is an M_SET row; its members are M_SETLink rows,
// one enrolment each. Each change is one transaction on the branch database, with its values
// bound; deleting marks rows DELETED and keeps them.

#include <QString>
#include <QStringList>
#include <optional>

namespace varto {

// Catalogue messages and stored SQL of the sets window.
inline constexpr long kMsgSetDeleteAsk = 205;  // "/&0/" the set's name
inline constexpr long kMsgSetDeleteTitle = 206;  // "/&0/" the set's name
inline constexpr long kMsgSetsDeleteAllAsk = 207;
inline constexpr long kMsgSetsDeleteAllTitle = 208;
inline constexpr long kMsgNoSetLeft = 209;
inline constexpr long kMsgNoSets = 210;
inline constexpr long kMsgSetMemberRemoveAsk = 211;  // "/&0/" the student, "/&1/" the set
inline constexpr long kMsgSetMemberRemoveTitle = 212;  // "/&0/" the student
inline constexpr long kMsgSetMembersRemoveAllAsk = 213;  // "/&0/" the set
inline constexpr long kMsgSetMembersRemoveAllTitle = 214;
inline constexpr long kSqlSetMembers = 138;  // "/&0/" the SET_ID

// The live sets of the branch, by name.
inline constexpr char kLiveSetsSql[] = "SELECT * FROM M_SET WHERE NOT DELETED ORDER BY SET_NAME COLLATE GREEK, SET_ID";

// Marks the set and all its memberships deleted.
void SetDelete(const QString &branchDb, qint64 setId);
// Marks every set of the branch and every membership deleted.
void SetsDeleteAll(const QString &branchDb);
// Removes the enrolment from this set only; its memberships in other sets stay.
void SetMemberRemove(const QString &branchDb, qint64 setId, qint64 ethsiaId);
// Removes every member of the set.
void SetMembersRemoveAll(const QString &branchDb, qint64 setId);
// Adds the enrolment to the set; false (nothing written) when it is a live member already.
bool SetMemberInsert(const QString &branchDb, qint64 setId, qint64 agm, qint64 ethsiaId);

// The enrolments that may join the set: school lessons ("Ε") of students and enrolments not
// deleted, not live members of the set already, by surname and name; one pick-list line each.
QStringList SetCandidateLines(const QString &branchDb, qint64 setId);
// A candidate's line: the visible text, 30 blanks, then the student number and the enrolment,
// each behind the character of code 1.
QString SetCandidateLine(const QString &sign, const QString &surname, const QString &fatherName, const QString &name,
                         const QString &lesson, qint64 agm, qint64 ethsiaId);
// The student number and the enrolment of a chosen line; nothing for a line without them.
struct SetCandidateKeys {
    qint64 agm = 0;
    qint64 ethsiaId = 0;
};
std::optional<SetCandidateKeys> SetCandidateLineKeys(const QString &line);

}  // namespace varto
