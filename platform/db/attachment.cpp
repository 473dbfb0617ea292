/*
 * Ties an attached data file to a scope: it is attached on construction and detached on
 * destruction, unless a transaction is still open then.
 */
#include "platform/db/attachment.h"

#include "platform/db/sql_text.h"

namespace platform::db {

AttachedFile::AttachedFile(Database &db, const QString &path, const QString &schema) : db_(db), schema_(schema)
{
    db_.attach(path, schema_);
}

AttachedFile::~AttachedFile()
{
    // An exception leaving a destructor would end the program.
    try {
        if (db_.isOpen() && !db_.inTransaction())
            db_.detach(schema_);
    } catch (...) {
        // the connection's close ends the attachment in any case
    }
}

QString AttachedFile::table(const QString &name) const
{
    return sqlIdentifier(schema_) + QLatin1Char('.') + sqlIdentifier(name);
}

}  // namespace platform::db
