/*
 * Writes rows for students, enrolments and memberships into a branch database, and builds the text
 * lines a listing of them should give. Both sides read the same constant table, so changing a
 * listed student changes the stored data and the expected lines together. The database must
 * already exist with its tables when GlimboSetMake gets its path; the id it returns is what a
 * caller puts in the query, while GlimboLines needs no database.
 */
#pragma once
// A student set for the sample add-on: two students listed, the first a member through two
// enrolments; a third whose membership was removed and a fourth outside the set are not.

#include "platform/base/variant.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QString>
#include <QStringList>

namespace testsupport {

// The texts are UTF-8 pointers so that the table can be constexpr; convert them with
// QString::fromUtf8. The deleted flag goes to the student's own row: 71 has it set and is still
// listed, because leaving a set depends on the flag of the membership.
struct GlimboStudent {
    int agm;
    const char *surname, *name, *father, *index, *at, *phones, *street, *town, *postCode;
    bool deleted;
};

// The students, in the order the add-on lists them (by the surname's search key).
inline constexpr GlimboStudent kGlimboListed[] = {
    {71, "Αβέρωφ", "Ζωή", "Νίκος", "ΑΒΕΡΩΦ", "ΑΚ 123456", "2101234567", "Ακαδημίας 5", "Αθήνα", "10671", true},
    {72, "Ψαρρά", "Ελένη", "Πέτρος", "ΨΑΡΡΑ", "", "6944000111", "Πατρών 12", "Πάτρα", "26221", false},
};

// Makes the set in the branch database; its SET_ID.
inline qint64 GlimboSetMake(const QString &branchDb)
{
    using platform::Variant;
    auto db = platform::db::Database::open(branchDb);
    const auto student = [&db](int agm, const QString &surname, const QString &name, const QString &father,
                               const QString &index, const QString &at, const QString &phones, const QString &street,
                               const QString &town, const QString &postCode, bool deleted) {
        db.execute(QStringLiteral("INSERT INTO M_MASTER (AGM, EPVNYMO, ONOMA, PATRVNYMO, EPVNYMO_INDEX, AT, THLEFVNA, ODOS, "
                                  "POLH, TK, DELETED) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {Variant(agm), Variant(surname), Variant(name), Variant(father), Variant(index), Variant(at),
                    Variant(phones), Variant(street), Variant(town), Variant(postCode), Variant(deleted)});
    };
    for (const GlimboStudent &s : kGlimboListed)
        student(s.agm, QString::fromUtf8(s.surname), QString::fromUtf8(s.name), QString::fromUtf8(s.father),
                QString::fromUtf8(s.index), QString::fromUtf8(s.at), QString::fromUtf8(s.phones),
                QString::fromUtf8(s.street), QString::fromUtf8(s.town), QString::fromUtf8(s.postCode), s.deleted);
    // By search key, 73 and 74 fall between the two listed students, so a row let in by mistake
    // would show up in the middle of the list.
    student(73, QStringLiteral("Βλάχου"), QStringLiteral("Άννα"), QString(), QStringLiteral("ΒΛΑΧΟΥ"), QString(), QString(),
            QString(), QString(), QString(), false);
    student(74, QStringLiteral("Γεωργίου"), QStringLiteral("Μαρία"), QString(), QStringLiteral("ΓΕΩΡΓΙΟΥ"), QString(),
            QString(), QString(), QString(), QString(), false);
    db.execute(QStringLiteral("INSERT INTO M_SET (SET_NAME) VALUES ('Χορωδία')"));
    // The highest id is taken for the row just inserted, which holds while ids ascend and nothing
    // else writes to the database.
    const qint64 set = db.openRecordset(QStringLiteral("SELECT MAX(SET_ID) FROM M_SET")).valueAt(0, 0).toInt();
    // The link finds its enrolment as the highest ETHSIA_ID, so it must directly follow the insert
    // of that enrolment.
    const auto member = [&db, set](int agm, const QString &lesson, bool deleted) {
        db.execute(QStringLiteral("INSERT INTO M_ETHSIA (AGM, MAUHMA, XARAKTHRAS, ANEGGR) VALUES (?, ?, 'Ε', '+')"),
                   {Variant(agm), Variant(lesson)});
        db.execute(QStringLiteral("INSERT INTO M_SETLink (SET_ID, M_ET_AGM, M_ET_ID, DELETED) "
                                  "SELECT ?, ?, MAX(ETHSIA_ID), ? FROM M_ETHSIA"),
                   {Variant(set), Variant(agm), Variant(deleted)});
    };
    // 72 goes in before 71, the reverse of the listing, so insertion order cannot pass for
    // sorting.
    member(72, QStringLiteral("Πιάνο"), false);
    member(71, QStringLiteral("Πιάνο"), false);
    member(71, QStringLiteral("Θεωρία"), false);  // the same student through a second enrolment
    member(73, QStringLiteral("Βιολί"), true);  // a membership removed
    return set;
}

// The lines that a display mode shows: one blank before each field shown.
inline QStringList GlimboLines(const QStringList &fields, bool capitals = false)
{
    QStringList lines;
    for (const GlimboStudent &s : kGlimboListed) {
        QString line;
        for (const QString &f : fields) {
            // The town is the fall-through: pass POLH or a name tested here, since another name
            // would give the town too.
            const char *v = f == QLatin1String("EPVNYMO") ? s.surname
                            : f == QLatin1String("ONOMA") ? s.name
                            : f == QLatin1String("PATRVNYMO") ? s.father
                            : f == QLatin1String("AT") ? s.at
                            : f == QLatin1String("THLEFVNA") ? s.phones
                            : f == QLatin1String("ODOS") ? s.street
                            : f == QLatin1String("TK") ? s.postCode
                                                       : s.town;
            // The blank is added even before an empty text: with AT shown, the line of student 72
            // ends in a blank after Πέτρος.
            line += QLatin1Char(' ') + QString::fromUtf8(v);
        }
        // Capitals keep their accents: Αβέρωφ becomes ΑΒΈΡΩΦ, not the ΑΒΕΡΩΦ of the search key.
        lines.append(capitals ? line.toUpper() : line);
    }
    return lines;
}

}  // namespace testsupport
