#pragma once
// The students' list behind the students' main form, and its quick search.
//
// A school may hold 100,000 students, so the list never holds their rows: it holds the keys (ID)
// of its rows in list order, read at once from the list's stored SQL text, and a map from key to
// place. The current student's whole row is read alone, by its key, into the data source that the
// form and the other windows read (Dt_M_Master). Positions count from 0.
//
// The quick search goes through the stored surname key EPVNYMO_INDEX and its index (a range of
// keys that start with the typed text), or through the AGM index for a number, and keeps only the
// students of the list; it never walks the list.

#include "lib/stored_sql.h"
#include "platform/base/variant.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace varto {

using platform::Variant;

class StudentList {
public:
    // Reads the keys of the list's rows (a stored SQL text over M_MASTER that selects ID) from the
    // database, in the text's order. The position is then -1.
    void load(const QString &dbPath, const BoundSql &listSql);
    void clear();

    QString databasePath() const { return dbPath_; }
    const BoundSql &listSql() const { return sql_; }
    int count() const { return int(ids_.size()); }
    qint32 idAt(int position) const { return ids_.at(position); }
    int positionOfId(qint32 id) const { return positions_.value(id, -1); }
    // The first student of the list with that number; -1 when the list has none.
    int positionOfAgm(double agm) const;

private:
    QString dbPath_;
    BoundSql sql_;
    QVector<qint32> ids_;
    QHash<qint32, int> positions_;
};

// A typed text names a student number only when it is digits alone (no sign, mark or exponent).
bool StudentSearchTextIsNumber(const QString &text);

// One student that the quick search found, with its line in the pick list:
// "<surname> <father's initial>. <first name> #<AGM>".
struct StudentSearchMatch {
    int position = -1;
    double agm = 0;
    QString line;
};

// What a quick search found in the list: nothing (empty), one student, or several, each in list
// order. A number finds the list's first student of that number; a surname text finds every
// student of the list whose surname key starts with the text's key (TextGreekUpper), so "παπ",
// "Παπ" and "ΠΑΠ" find the same students, and "%" or "_" only themselves. An empty text finds
// nothing.
QList<StudentSearchMatch> StudentSearchFind(const StudentList &list, const QString &text);

// The student number that a pick-list line ends with (the text after its first "#"); 0 when none.
double StudentSearchLineAgm(const QString &line);

}  // namespace varto
