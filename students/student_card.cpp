/*
 * Works out what the student card displays: its text lines, an enrolment test, a folder test,
 * cleaned-up settings and the main form's measures in twips. Student fields come through a reader
 * function, so the caller decides where they are read from. Unusable settings and positions give 0
 * instead of an error, and each database lookup opens the branch database for its own single
 * query.
 */
#include "students/student_card.h"

#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/stored_sql.h"
#include "platform/base/greek_format.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QDir>
#include <QDirIterator>
#include <algorithm>

namespace varto {

using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

namespace {

QString textOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

QString dateTextOf(const Variant &v)
{
    if (v.isNull() || v.isEmpty())
        return QString();
    // Only true date values are formatted; a date stored as text is shown as it was written.
    if (v.type() == Variant::Type::Date)
        return platform::formatDate(v.toDateTime().date());
    return v.toString();
}

}  // namespace

StudentCardTexts StudentCardTextsOf(const StudentFieldReader &field)
{
    // Trimming makes a field of spaces count as empty, so the optional parts below add no
    // separator for it. The fixed separators stay in any case: a blank address reads ",  - ".
    const auto f = [&field](const char *name) { return textOf(field(name)).trimmed(); };
    StudentCardTexts t;
    t.name = f("EPVNYMO") + QStringLiteral(" ") + f("ONOMA") + QStringLiteral(" (") + f("PATRVNYMO") + QStringLiteral(")");
    t.address = f("ODOS") + QStringLiteral(", ") + f("TK") + QStringLiteral(" - ") + f("POLH");
    if (!f("EMAIL").isEmpty())
        t.address += QStringLiteral(" | ") + f("EMAIL");
    if (!f("IPAGE").isEmpty())
        t.address += QStringLiteral(" | ") + f("IPAGE");
    t.phones = QStringLiteral("Τηλ: ") + f("THLEFVNA") + QStringLiteral(" FAX: ") + f("FAX");
    if (!f("ADV_SPEECHPHONE").isEmpty())
        t.phones += QStringLiteral(" §") + f("ADV_SPEECHPHONE");
    if (!f("ADV_SMSPHONE").isEmpty())
        t.phones += QStringLiteral(" §") + f("ADV_SMSPHONE");
    t.birth = f("AMKA") + QStringLiteral(" ") + f("TOPOSGEN") + QStringLiteral(" ") + dateTextOf(field("BIRTHDATE")).trimmed();
    t.profession = f("EPAGGELMAM");
    if (!f("EPAGGELMAP").isEmpty())
        t.profession += QStringLiteral(" / ") + f("EPAGGELMAP");
    t.profession += QStringLiteral(" - ") + f("AFM") + QStringLiteral(" ") + textOf(field("DOY"));
    return t;
}

QString PublicSchoolClassText(const Variant &classRank)
{
    // A rank without a class returns here, before the database is opened.
    if (classRank.isNull() || classRank.isEmpty() || !classRank.isNumeric() || classRank.toDouble() == 0)
        return QString();
    Database db = OpenDB(State().BranchDBPath, false, false);
    Recordset rs = db.openRecordset(QStringLiteral("SELECT ClassName FROM PublicSchoolClass WHERE ClassRank = ?"),
                                    RecordsetType::ForwardOnly, {Variant(classRank.toDouble())});
    if (rs.eof())
        return QString();
    return QStringLiteral(" [ ") + textOf(rs.field(0).value()) + QStringLiteral(" ]");
}

bool StudentIsEnrolled(double agm)
{
    const BoundSql q = GetSQL(23, {Variant(agm)});
    Database db = OpenDB(State().BranchDBPath, false, false);
    // Only the presence of a first row matters, so a forward-only recordset is enough and no field
    // is read.
    return !db.openRecordset(q.sql, RecordsetType::ForwardOnly, q.params).eof();
}

bool FolderHasFiles(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    // Hidden and system files count too, so a folder that looks empty to the operator can still
    // give true.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    return it.hasNext();
}

int StudentSearchPause(const Variant &setting)
{
    if (setting.isNull() || setting.isEmpty() || !setting.isNumeric())
        return 0;
    const double ms = setting.toDouble();
    // 600000 and above also gives 0. Fractions are cut: 300.7 becomes 300.
    return ms > 0 && ms < 600000 ? int(ms) : 0;
}

int StudentTabOf(const Variant &stored)
{
    if (stored.isNull() || stored.isEmpty() || !stored.isNumeric())
        return 0;
    const double tab = stored.toDouble();
    // The range test comes before the casts, so int() never gets a number it cannot hold. 3 gives
    // tab 3, while 2.5 and 6 give tab 0.
    return tab >= 0 && tab <= 5 && tab == double(int(tab)) ? int(tab) : 0;
}

StudentsFormLayout StudentsFormLayoutFor(int widthTwips, int heightTwips, int commentsLeft, int nameLeft,
                                         int folderWidth)
{
    StudentsFormLayout l;
    // The lower limits keep a small window usable: a width of 8000 is laid out as 9000, with tabs
    // of 8660 and grids of 8420. A height of 7080 or less puts rowTop at 5400 and leaves tabHeight
    // 3252.
    l.width = std::max(widthTwips, 9000);
    l.tabWidth = l.width - 340;
    l.gridWidth = l.width - 580;
    l.commentsWidth = std::max(l.width - commentsLeft - 240, 100);
    l.rowTop = std::max(heightTwips - 1680, 5400);
    l.tabHeight = l.rowTop - 2148;
    l.nameWidth = std::max(l.width - nameLeft - 240, 6852);
    // Lines up the folder control's right edge with the right edge of the name.
    l.folderLeft = nameLeft + l.nameWidth - folderWidth;
    return l;
}

int StudentPositionBarWidth(int position, int count)
{
    if (count <= 0 || position < 0)
        return 0;
    // Counting from 1 lets the last place fill the track: of 3 students the first gives 1415 and
    // the third 4245. The product is made in 64 bits because a long list could overflow an int.
    return int(qint64(position + 1) * kPositionTrackTwips / count);
}

}  // namespace varto
