/*
 * Writes the changes to a branch's sets and memberships, and builds, sorts and decodes the pick
 * list of candidates. The changes run through inOneTransaction, which opens its own connection for
 * each call. SetCandidateLines reads the enrolments, has SetCandidateLine render each one and
 * sorts the result. SetCandidateLineKeys takes a chosen line apart again and gives the two numbers
 * that SetMemberInsert needs, so the writer and the reader of a line must agree on separator and
 * order.
 */
#include "settings/student_sets.h"

#include "lib/db_access.h"
#include "lib/text_utils.h"
#include "platform/base/variant.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <vector>

namespace varto {

using platform::db::Database;
using platform::db::Transaction;

namespace {

// One unit of work on the branch database: all of it is written, or nothing.
template <typename Work>
void inOneTransaction(const QString &branchDb, Work work)
{
    Database db = OpenDB(branchDb, false, false);
    // Declared after db, so it ends before the connection does; an exception out of work skips the
    // commit.
    Transaction t(db);
    work(db);
    t.commit();
}

const QChar kKeyMark(1);

}  // namespace

void SetDelete(const QString &branchDb, qint64 setId)
{
    inOneTransaction(branchDb, [setId](Database &db) {
        db.execute(QStringLiteral("UPDATE M_SET SET DELETED = 1 WHERE SET_ID = ?"), {Variant(setId)});
        // The links need their own mark: SetMemberInsert and SetCandidateLines test DELETED on the
        // link row and never look at the set's row.
        db.execute(QStringLiteral("UPDATE M_SETLink SET DELETED = 1 WHERE SET_ID = ?"), {Variant(setId)});
    });
}

void SetsDeleteAll(const QString &branchDb)
{
    inOneTransaction(branchDb, [](Database &db) {
        db.execute(QStringLiteral("UPDATE M_SET SET DELETED = 1"));
        db.execute(QStringLiteral("UPDATE M_SETLink SET DELETED = 1"));
    });
}

void SetMemberRemove(const QString &branchDb, qint64 setId, qint64 ethsiaId)
{
    inOneTransaction(branchDb, [setId, ethsiaId](Database &db) {
        // Rows already marked match again and keep their mark, so a repeated removal changes
        // nothing. The enrolment can join again later, as a new row.
        db.execute(QStringLiteral("UPDATE M_SETLink SET DELETED = 1 WHERE SET_ID = ? AND M_ET_ID = ?"),
                   {Variant(setId), Variant(ethsiaId)});
    });
}

void SetMembersRemoveAll(const QString &branchDb, qint64 setId)
{
    inOneTransaction(branchDb, [setId](Database &db) {
        db.execute(QStringLiteral("UPDATE M_SETLink SET DELETED = 1 WHERE SET_ID = ?"), {Variant(setId)});
    });
}

bool SetMemberInsert(const QString &branchDb, qint64 setId, qint64 agm, qint64 ethsiaId)
{
    bool added = false;
    // The check and the insert under one write lock: two windows never make a second live row.
    inOneTransaction(branchDb, [&](Database &db) {
        // The SELECT has no table, so it gives one row when no live link exists and none
        // otherwise. A link marked DELETED does not block: the new row is added beside it. Set and
        // enrolment are bound twice, first for the new row and then for the check.
        db.execute(QStringLiteral("INSERT INTO M_SETLink (SET_ID, M_ET_AGM, M_ET_ID) SELECT ?, ?, ? WHERE NOT EXISTS "
                                  "(SELECT 1 FROM M_SETLink WHERE SET_ID = ? AND M_ET_ID = ? AND NOT DELETED)"),
                   {Variant(setId), Variant(double(agm)), Variant(ethsiaId), Variant(setId), Variant(ethsiaId)});
        added = db.recordsAffected() == 1;
    });
    return added;
}

QString SetCandidateLine(const QString &sign, const QString &surname, const QString &fatherName, const QString &name,
                         const QString &lesson, qint64 agm, qint64 ethsiaId)
{
    QString line;
    // The 64 covers what the four sizes leave out: 3 letters of the father's name, 5 separators,
    // 30 blanks and 2 marks make 40, which leaves 24 for the two numbers. Longer numbers just make
    // the string grow.
    line.reserve(sign.size() + surname.size() + name.size() + lesson.size() + 64);
    line += sign;
    line += QLatin1Char(' ');
    line += surname;
    line += QLatin1Char(' ');
    // A shorter name is taken whole, and the full stop follows even an empty one. "Γεώργιος" gives
    // "Γεώ. ".
    line += fatherName.left(3);
    line += QLatin1String(". ");
    line += name;
    line += QLatin1Char(' ');
    line += lesson;
    line += QString(30, QLatin1Char(' '));
    line += kKeyMark;
    line += QString::number(agm);
    line += kKeyMark;
    line += QString::number(ethsiaId);
    return line;
}

std::optional<SetCandidateKeys> SetCandidateLineKeys(const QString &line)
{
    QString separator(kKeyMark);
    // The visible text is item 1, the student number item 2 and the enrolment item 3. A name that
    // itself held the mark would raise the count, and the line would be refused rather than
    // misread.
    if (ListItemCount(line, separator) != 3)
        return std::nullopt;
    bool okAgm = false, okId = false;
    SetCandidateKeys k;
    k.agm = ListItemGet(line, 2, separator).toLongLong(&okAgm);
    k.ethsiaId = ListItemGet(line, 3, separator).toLongLong(&okId);
    // Both numbers must convert; otherwise a failed one would pass on as key 0.
    if (!okAgm || !okId)
        return std::nullopt;
    return k;
}

QStringList SetCandidateLines(const QString &branchDb, qint64 setId)
{
    // The subquery leaves out null M_ET_ID values because in SQL a NOT IN against a list holding a
    // null is never true: one such link would empty the whole candidate list.
    Database db = OpenDB(branchDb, false, false);
    // Sorted here rather than by the engine: a branch may offer a hundred thousand candidates, and
    // the engine's sort of whole rows spills to a temporary file. The surname's search key orders
    // them with plain compares; the Greek collation only parts names of the same key.
    auto rs = db.openRecordset(
        QStringLiteral("SELECT M_ETHSIA.ANEGGR, M_MASTER.EPVNYMO, M_MASTER.PATRVNYMO, M_MASTER.ONOMA, M_ETHSIA.MAUHMA, "
                       "M_MASTER.AGM, M_ETHSIA.ETHSIA_ID, M_MASTER.EPVNYMO_INDEX FROM M_MASTER INNER JOIN M_ETHSIA "
                       "ON M_MASTER.AGM = M_ETHSIA.AGM "
                       "WHERE M_ETHSIA.ETHSIA_ID NOT IN (SELECT M_ET_ID FROM M_SETLink WHERE SET_ID = ? AND NOT DELETED "
                       "AND M_ET_ID IS NOT NULL) "
                       "AND NOT M_MASTER.DELETED AND NOT M_ETHSIA.DELETED AND M_ETHSIA.XARAKTHRAS = 'Ε'"),
        platform::db::RecordsetType::ForwardOnly, {Variant(setId)});
    struct Candidate {
        QString key, surname, name, line;
        qint64 id = 0;
    };
    std::vector<Candidate> found;
    while (!rs.eof()) {
        const auto text = [&rs](int column) { return rs.field(column).value().toString(); };
        Candidate c;
        // The column numbers follow the SELECT list, so a change of its order must be made here
        // too.
        c.surname = text(1);
        c.name = text(3);
        c.id = rs.field(6).value().toInt();
        c.key = text(7);
        c.line = SetCandidateLine(text(0), c.surname, text(2), c.name, text(4), rs.field(5).value().toInt(), c.id);
        found.push_back(std::move(c));
        rs.moveNext();
    }
    QCollator greek(QLocale(QLocale::Greek, QLocale::Greece));
    std::sort(found.begin(), found.end(), [&greek](const Candidate &a, const Candidate &b) {
        if (const int k = a.key.compare(b.key); k != 0)
            return k < 0;
        if (const int s = greek.compare(a.surname, b.surname); s != 0)
            return s < 0;
        if (const int n = greek.compare(a.name, b.name); n != 0)
            return n < 0;
        // One student's enrolments share key, surname and name. The enrolment number settles their
        // order, which std::sort, not being stable, would otherwise leave open.
        return a.id < b.id;
    });
    QStringList lines;
    lines.reserve(qsizetype(found.size()));
    for (Candidate &c : found)
        lines.append(std::move(c.line));
    return lines;
}

}  // namespace varto
