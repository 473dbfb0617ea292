/*
 * Replaces words in the text fields of one table, row by row. The text function does the replacing
 * and knows nothing of databases; the database function compares its result with the stored value
 * to decide what to write. The commit comes after the last row, so one database is one unit of
 * work.
 */
#include "tools/dbtools/gradmend/gradmend.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/files.h"

#include <utility>

namespace gradmend {

using platform::Variant;
using platform::db::Database;
using platform::db::FieldType;
using platform::db::Recordset;

QString LevelTextRenamed(const QString &text)
{
    static const std::pair<const char16_t *, const char16_t *> kWords[] = {
        {u"Δεξιοτεχνίας", u"Διπλώματος"},
        {u"δεξιοτεχνίας", u"διπλώματος"},
        {u"Δεξιοτεχνία", u"Διπλώματος"},
        {u"δεξιοτεχνία", u"διπλώματος"},
    };
    QString out = text;
    // With the shorter form first, "Δεξιοτεχνίας" would turn into "Διπλώματοςς", since the
    // nominative is its beginning.
    for (const auto &[found, replacement] : kWords)
        out.replace(QString::fromUtf16(found), QString::fromUtf16(replacement), Qt::CaseSensitive);
    return out;
}

int LevelsRename(const QString &databasePath)
{
    // One attempt, as every open of the program.
    Database db = Database::open(platform::os::nativePath(databasePath));
    platform::db::Transaction t(db);
    Recordset rs = db.openRecordset(QStringLiteral("LEVELS"), platform::db::RecordsetType::Dynaset);
    QList<int> texts;
    for (int i = 0; i < rs.fieldCount(); ++i)
        if (rs.field(i).type() == FieldType::Text)
            texts << i;
    int changed = 0;
    for (; !rs.eof(); rs.moveNext()) {
        bool editing = false;
        for (const int i : texts) {
            const Variant v = rs.field(i).value();
            if (v.isNull() || v.isEmpty())
                continue;
            const QString renamed = LevelTextRenamed(v.toString());
            if (renamed == v.toString())
                continue;
            // The row is opened for editing at its first changed field, so unchanged rows are
            // never written and several changed fields share one update.
            if (!editing) {
                rs.edit();
                editing = true;
            }
            rs.field(i).setValue(Variant(renamed));
            ++changed;
        }
        if (editing)
            rs.update();
    }
    t.commit();
    return changed;
}

}  // namespace gradmend
