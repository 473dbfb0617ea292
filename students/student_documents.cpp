/*
 * Reads and changes two tables of the branch database: the document types and the documents
 * recorded for students. The functions share no connection or recordset; what they share is the
 * working state, which names the database, branch, school and operator. Removing a type depends on
 * the use count, which passes over documents that StudentDocumentDelete has marked. Adding or
 * deleting a document finishes the database work in an inner block and then writes the user
 * action.
 */
#include "students/student_documents.h"

#include "core/settings.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"

#include <cmath>

namespace varto {

using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

namespace {

// Opened as a dynaset because the callers edit or delete the row through it. An unknown ID gives a
// recordset at eof, which the caller must test first.
Recordset typeRow(Database &db, qint64 id)
{
    return db.openRecordset(QStringLiteral("SELECT * FROM AS_Documents WHERE ID = ?"), RecordsetType::Dynaset,
                            {Variant(id)});
}

}  // namespace

// Accepts a decimal comma or point and drops the fraction: " 2,9 " is trimmed, read as 2.9 and
// gives 2. Text that is no number, such as "1.000,5" (it becomes "1.000.5"), gives 0.
int DocumentsMonthsAhead(const Variant &setting)
{
    if (setting.isNull() || setting.isEmpty())
        return 0;
    bool ok = false;
    const double months = setting.isString() ? setting.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok)
                                             : (ok = true, setting.toDouble());
    // The range is tested before the cast below, because converting an infinite or far too large
    // double to int is undefined. 12000 months is 1000 years, in either direction.
    if (!ok || !std::isfinite(months) || std::fabs(months) > 12000)
        return 0;
    // Truncation goes towards zero, so -1.9 gives -1 and not -2.
    return int(std::trunc(months));
}

// addMonths keeps to the calendar: 31 January plus 1 month is the last day of February. With 0
// months the default is today.
QDate DocumentExpiryDefault()
{
    return platform::os::today().addMonths(DocumentsMonthsAhead(SettingGet(QStringLiteral("DocumentsDateDefaultAfterMonths"))));
}

QList<DocumentType> DocumentTypesList()
{
    Database db = OpenDB(State().BranchDBPath, false, true);
    Recordset rs = db.openRecordset(QStringLiteral("SELECT ID, Name, Description FROM AS_Documents ORDER BY ID"),
                                    RecordsetType::Snapshot);
    QList<DocumentType> out;
    for (; !rs.eof(); rs.moveNext()) {
        const Variant name = rs.value(QStringLiteral("Name")), text = rs.value(QStringLiteral("Description"));
        out.append({rs.value(QStringLiteral("ID")).toInt(), name.isNull() ? QString() : name.toString(),
                    text.isNull() ? QString() : text.toString()});
    }
    return out;
}

qint64 DocumentTypeCreate(const QString &name)
{
    if (name.isEmpty())
        return 0;
    Database db = OpenDB(State().BranchDBPath, false, false);
    // The condition 0 matches no row; the recordset is opened just for its columns, so that addNew
    // has something to fill.
    Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM AS_Documents WHERE 0"));
    rs.addNew();
    // The ID is read while the new row is still being filled, before update ends that state.
    const qint64 id = rs.value(QStringLiteral("ID")).toInt();
    rs.setValue(QStringLiteral("Name"), Variant(name.left(50)));
    rs.update();
    return id;
}

bool DocumentTypeRename(qint64 id, const QString &name)
{
    if (name.isEmpty())
        return true;
    Database db = OpenDB(State().BranchDBPath, false, false);
    Recordset rs = typeRow(db, id);
    if (rs.eof())
        throw platform::Error(platform::Error::InvalidArgument,
                              QStringLiteral("Ο τύπος εγγράφου δεν υπάρχει πια."), QStringLiteral("DocumentTypeRename"));
    if (!rs.tryEdit(0))
        return false;
    rs.setValue(QStringLiteral("Name"), Variant(name.left(50)));
    rs.update();
    return true;
}

void DocumentTypeDescriptionSet(qint64 id, const QString &description)
{
    DbExecute(QStringLiteral("UPDATE AS_Documents SET Description = ? WHERE ID = ?"), State().BranchDBPath,
              {Variant(description.left(kDocumentTypeDescriptionMax)), Variant(id)});
}

// Counts over the whole table, without a filter on student, branch or school, so one undeleted
// document anywhere keeps the type.
int DocumentTypeUseCount(qint64 id)
{
    Database db = OpenDB(State().BranchDBPath, false, true);
    Recordset rs = db.openRecordset(
        QStringLiteral("SELECT COUNT(*) FROM M_DOCUMENTS WHERE AS_Documents_ID = ? AND NOT DELETED"),
        RecordsetType::Snapshot, {Variant(id)});
    return int(rs.field(0).value().toInt());
}

// The use count comes first, so a type in use answers InUse even when its row is also locked.
// Documents marked deleted do not hold a type back and may go on carrying the ID of a type that is
// gone.
TypeDeleteResult DocumentTypeDelete(qint64 id)
{
    if (DocumentTypeUseCount(id) > 0)
        return TypeDeleteResult::InUse;
    Database db = OpenDB(State().BranchDBPath, false, false);
    Recordset rs = typeRow(db, id);
    if (rs.eof())
        return TypeDeleteResult::Deleted;  // gone already: what was asked for holds
    if (!LockEdit(rs, false))
        return TypeDeleteResult::Locked;
    // LockEdit served to find out whether the row is held elsewhere; the edit has nothing to save
    // and is dropped before the row is deleted.
    rs.cancelUpdate();
    rs.deleteRecord();
    return TypeDeleteResult::Deleted;
}

qint64 StudentDocumentAdd(const StudentDocumentEntry &entry)
{
    const WorkingState &s = State();
    qint64 id = 0;
    {
        Database db = OpenDB(s.BranchDBPath, false, false);
        platform::db::Transaction t(db);
        Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM M_DOCUMENTS WHERE 0"));
        rs.addNew();
        id = rs.value(QStringLiteral("ID")).toInt();
        rs.setValue(QStringLiteral("AS_Documents_ID"), Variant(entry.typeId));
        // An invalid date is stored as Null, which leaves the document without an expiry date.
        rs.setValue(QStringLiteral("ExpireDate"), entry.expires.isValid() ? Variant(entry.expires) : Variant::null());
        rs.setValue(QStringLiteral("Comments"), Variant(entry.comments.left(kDocumentCommentsMax)));
        rs.setValue(QStringLiteral("AGM"), entry.agm);
        rs.setValue(QStringLiteral("BRANCH_ID"), Variant(qint64(s.CurrentBranchID)));
        rs.setValue(QStringLiteral("SCHOOL_ID"), Variant(qint64(s.CurrentSchoolID)));
        rs.setValue(QStringLiteral("User"), Variant(s.CurrentUserName));
        rs.setValue(QStringLiteral("TimeStamp"), Variant(platform::os::now()));
        rs.update();
        t.commit();
    }
    // Logged once the row is stored, so the log never tells of a document that is not there.
    UserActionLog(QStringLiteral("Document Added ") + entry.typeName + QStringLiteral(" AGM:") +
                      (entry.agm.isNull() || entry.agm.isEmpty() ? QString() : entry.agm.toString()),
                  QString::fromLatin1(kNoQuery), false);
    return id;
}

bool StudentDocumentDelete(qint64 id)
{
    {
        Database db = OpenDB(State().BranchDBPath, false, false);
        Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM M_DOCUMENTS WHERE ID = ?"),
                                        RecordsetType::Dynaset, {Variant(id)});
        // The eof test must stay first: it keeps LockEdit from being called without a current row.
        // After a successful LockEdit the row is ready for setValue, with no separate edit call.
        if (rs.eof() || !LockEdit(rs, false))
            return false;
        rs.setValue(QStringLiteral("DELETED"), Variant(true));
        rs.setValue(QStringLiteral("TimeStamp"), Variant(platform::os::now()));
        rs.update();
    }
    // The row can still be found by this condition, since deleting only set its DELETED field.
    UserActionLog(QStringLiteral("Document Deleted "), QStringLiteral("M_DOCUMENTS WHERE ID=") + QString::number(id),
                  true);
    return true;
}

}  // namespace varto
