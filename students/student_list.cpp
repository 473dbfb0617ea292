#include "students/student_list.h"

#include "lib/db_access.h"
#include "lib/text_utils.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace varto {

using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

namespace {

// The list's stored text as a source of keys: the engine moves the text's order out of the inner
// query, so only the keys are read, in the surname index's order.
BoundSql keysOf(const BoundSql &listSql)
{
    return {QStringLiteral("SELECT ID FROM (") + listSql.sql + QStringLiteral(")"), listSql.params};
}

QString initialOf(const QString &text)
{
    return text.left(1);
}

}  // namespace

void StudentList::load(const QString &dbPath, const BoundSql &listSql)
{
    clear();
    dbPath_ = dbPath;
    sql_ = listSql;
    const BoundSql keys = keysOf(listSql);
    Database db = OpenDB(dbPath, false, false);
    Recordset rs = db.openRecordset(keys.sql, RecordsetType::ForwardOnly, keys.params);
    for (; !rs.eof(); rs.moveNext()) {
        const qint32 id = qint32(rs.field(0).value().toInt());
        positions_.insert(id, int(ids_.size()));
        ids_.push_back(id);
    }
}

void StudentList::clear()
{
    ids_.clear();
    positions_.clear();
}

int StudentList::positionOfAgm(double agm) const
{
    if (dbPath_.isEmpty())
        return -1;
    Database db = OpenDB(dbPath_, false, false);
    Recordset rs = db.openRecordset(QStringLiteral("SELECT ID FROM M_MASTER WHERE AGM = ?"), RecordsetType::ForwardOnly,
                                    {Variant(agm)});
    int best = -1;
    for (; !rs.eof(); rs.moveNext()) {
        const int p = positionOfId(qint32(rs.field(0).value().toInt()));
        if (p >= 0 && (best < 0 || p < best))
            best = p;
    }
    return best;
}

bool StudentSearchTextIsNumber(const QString &text)
{
    if (text.isEmpty() || text.size() > 15)
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QList<StudentSearchMatch> StudentSearchFind(const StudentList &list, const QString &text)
{
    QList<StudentSearchMatch> found;
    if (text.isEmpty() || list.count() == 0)
        return found;
    if (StudentSearchTextIsNumber(text)) {
        const double agm = text.toDouble();
        const int p = list.positionOfAgm(agm);
        if (p >= 0)
            found.append({p, agm, QString()});
        return found;
    }
    // The keys that start with the key of the text form one range of the index: from the key
    // itself up to the key with its last character raised by one. The prefix test beside it keeps
    // the answer exact for a last character that cannot be raised.
    const QString key = TextGreekUpper(text);
    QString above = key;
    const bool raisable = above.back().unicode() < 0xD800 || (above.back().unicode() > 0xDFFF && above.back().unicode() < 0xFFFF);
    QString sql = QStringLiteral("SELECT ID, AGM, EPVNYMO, ONOMA, PATRVNYMO FROM M_MASTER WHERE EPVNYMO_INDEX >= ? "
                                 "AND substr(EPVNYMO_INDEX, 1, ?) = ?");
    QList<Variant> params{Variant(key), Variant(qint64(key.size())), Variant(key)};
    if (raisable) {
        above.back() = QChar(char16_t(above.back().unicode() + 1));
        sql += QStringLiteral(" AND EPVNYMO_INDEX < ?");
        params.append(Variant(above));
    }
    sql += QStringLiteral(" ORDER BY EPVNYMO_INDEX, ID");
    Database db = OpenDB(list.databasePath(), false, false);
    Recordset rs = db.openRecordset(sql, RecordsetType::ForwardOnly, params);
    for (; !rs.eof(); rs.moveNext()) {
        const int p = list.positionOfId(qint32(rs.field(0).value().toInt()));
        if (p < 0)
            continue;  // a student of another list
        const double agm = rs.field(1).value().toDouble();
        const auto trimmed = [&rs](int i) { return rs.field(i).value().isNull() ? QString() : rs.field(i).value().toString().trimmed(); };
        found.append({p, agm,
                      trimmed(2) + QStringLiteral(" ") + initialOf(trimmed(4)) + QStringLiteral(". ") + trimmed(3) +
                          QStringLiteral(" #") + QString::number(qint64(agm))});
    }
    // The list may be ordered otherwise than the index; the pick list follows the list.
    std::stable_sort(found.begin(), found.end(),
                     [](const StudentSearchMatch &a, const StudentSearchMatch &b) { return a.position < b.position; });
    return found;
}

double StudentSearchLineAgm(const QString &line)
{
    const int hash = int(line.indexOf(QLatin1Char('#')));
    if (hash < 0)
        return 0;
    bool ok = false;
    const double agm = line.mid(hash + 1).trimmed().toDouble(&ok);
    return ok ? agm : 0;
}

}  // namespace varto
