#include "lists/list_sources.h"

#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/text_utils.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace varto {

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

namespace {

QList<QList<Variant>> rowsOf(const QString &sql, const QList<Variant> &params = {})
{
    Database db = OpenDB(State().BranchDBPath, false, false);
    Recordset rs = db.openRecordset(sql, RecordsetType::ForwardOnly, params);
    QList<QList<Variant>> out;
    for (; !rs.eof(); rs.moveNext()) {
        QList<Variant> row;
        for (int i = 0; i < rs.fieldCount(); ++i)
            row.append(rs.field(i).value());
        out.append(row);
    }
    return out;
}

QString textOf(const Variant &v)
{
    return NullToDefault(v).toString();
}

QStringList firstColumn(const QString &sql, const QList<Variant> &params = {})
{
    QStringList out;
    for (const QList<Variant> &r : rowsOf(sql, params))
        out.append(textOf(r.first()));
    return out;
}

}  // namespace

QStringList ListSpecialLessons(bool allSchools)
{
    if (allSchools)
        return firstColumn(QStringLiteral("SELECT MAUHMA FROM LESSONS WHERE XARAKTHRAS = 'Ε' ORDER BY MAUHMA"));
    return firstColumn(QStringLiteral("SELECT MAUHMA FROM LESSONS WHERE XARAKTHRAS = 'Ε' AND SCHOOL_ID = ? ORDER BY MAUHMA"),
                       {qint64(State().CurrentSchoolID)});
}

QStringList ListGeneralLessons()
{
    return firstColumn(QStringLiteral("SELECT MAUHMA FROM LESSONS WHERE XARAKTHRAS = 'Υ' ORDER BY MAUHMA"));
}

QStringList ListClassItems()
{
    QStringList out;
    for (const QList<Variant> &r :
         rowsOf(QStringLiteral("SELECT CLASSCODE, GREEK FROM LEVELS ORDER BY CLASS_SET, CLASSORDER")))
        out.append(textOf(r.at(0)) + QLatin1Char('-') + textOf(r.at(1)));
    return out;
}

QStringList ListGroupNames()
{
    return firstColumn(QStringLiteral("SELECT NAME FROM GROUPS WHERE NOT DELETED ORDER BY NAME"));
}

QList<ListTeacherChoice> ListTeachers()
{
    QList<ListTeacherChoice> out;
    for (const QList<Variant> &r : rowsOf(QStringLiteral("SELECT EPVNYMO, PATRVNYMO, ONOMA, TEACH_CODE FROM K_MASTER "
                                                         "WHERE NOT DELETED ORDER BY EPVNYMO_INDEX")))
        out.append({textOf(r.at(0)) + QLatin1Char(' ') + textOf(r.at(1)).left(1) + QStringLiteral(". ") + textOf(r.at(2)),
                    r.at(3).toInt()});
    return out;
}

QList<ListSortChoice> ListSortChoices()
{
    QList<ListSortChoice> out;
    for (const QList<Variant> &r : rowsOf(QStringLiteral("SELECT SHOW_WORD, SET_WORD, OTHER_INFOS FROM SYSTEM_COMBOS "
                                                         "WHERE PROCEDURE = 'FRMR_LISTS1' ORDER BY ID")))
        out.append({textOf(r.at(0)), textOf(r.at(1)), textOf(r.at(2))});
    return out;
}

const ListSortChoice *ListSortChoiceOf(const QList<ListSortChoice> &choices, const QString &shown)
{
    for (const ListSortChoice &c : choices)
        if (c.shown == shown)
            return &c;
    return nullptr;
}

QString ChosenItemsText(const QStringList &chosen, bool classCodes)
{
    QString out;
    for (const QString &item : chosen) {
        QString t = classCodes ? item.section(QLatin1Char('-'), 0, 0).trimmed() : item.trimmed();
        t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        out += QLatin1Char('"') + t + QStringLiteral("\",");
    }
    return out;
}

}  // namespace varto
