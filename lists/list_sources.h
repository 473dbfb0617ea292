#pragma once
// What the student lists' criteria form offers to choose from, read from the branch database,
// and the chosen-items texts that its pickers write.

#include <QList>
#include <QString>
#include <QStringList>

namespace varto {

// The special lessons (kind 'Ε') of the current school, or of every school with allSchools.
QStringList ListSpecialLessons(bool allSchools);
// The general lessons (kind 'Υ') of every school.
QStringList ListGeneralLessons();
// The classes as "code-name", in the order of their sets and places.
QStringList ListClassItems();
// The names of the groups that are not deleted (a group without a name gives "").
QStringList ListGroupNames();

struct ListTeacherChoice {
    QString name;  // "surname F. first-name"
    qint64 code = 0;
};
// The teachers that are not deleted, in the order of their surnames.
QList<ListTeacherChoice> ListTeachers();

struct ListSortChoice {
    QString shown;  // SHOW_WORD
    QString ordering;  // SET_WORD: what the printed list orders by
    QString key;  // OTHER_INFOS: the sort key of the selected rows
};
// The sort choices of the lists (SYSTEM_COMBOS rows of "FRMR_LISTS1").
QList<ListSortChoice> ListSortChoices();
// The choice shown with that text; nullptr when none is.
const ListSortChoice *ListSortChoiceOf(const QList<ListSortChoice> &choices, const QString &shown);

// The chosen-items text of the items chosen, in their order: each trimmed, between double quotes
// (a double quote inside doubled) and followed by a comma. With classCodes each item is a class
// item "code-name" and only its code, before the first "-", is written.
QString ChosenItemsText(const QStringList &chosen, bool classCodes = false);

}  // namespace varto
