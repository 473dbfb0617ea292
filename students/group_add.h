#pragma once
// Adding the student shown on the card to groups and categories: the search over the groups'
// search names, the membership test and the membership row with its user action.

#include "platform/base/variant.h"

#include <QString>
#include <QStringList>

namespace varto {

using platform::Variant;

// The first of the groups' search names (INDEX_NAME, upper-case Greek without accents) that holds
// the typed text folded the same way, as plain text; -1 when none does or the text is blank.
int GroupSearchRow(const QStringList &indexNames, const QString &typed);

// The student has a live (not deleted) membership row in the group.
bool StudentIsGroupMember(const QString &dbPath, const Variant &agm, qint64 groupId);

// Writes the student's membership row in the group, unless a live one exists already, and logs the
// user action "Student added to Group " + the group's name. False when the student was a member.
bool StudentGroupAdd(const QString &dbPath, qint64 groupId, const Variant &agm, const QString &groupName);

}  // namespace varto
