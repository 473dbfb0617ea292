#pragma once
// Another data file attached to a connection for one unit of work: its tables are reached as
// <schema>.<table> by the statements of that work, and a Transaction begun on the connection
// while it is attached takes the write locks of every attached file at its start and commits
// them all together or none. The file is keyed as every data file is: the key is bound to the
// engine's statement, never written into SQL text, logs or messages. The attachment ends when
// the scope ends (after the transaction has ended).
//
//     Database branch = OpenDB(State().BranchDBPath, false, false);
//     AttachedFile books(branch, State().RegistryBookDBPath, QStringLiteral("books"));
//     Transaction t(branch);
//     branch.execute("INSERT INTO books.REGIST ...", {...});
//     t.commit();

#include "platform/db/database.h"

#include <QString>

namespace platform::db {

class AttachedFile {
public:
    // Attaches the file under the schema name; raises as Database::attach does (the file missing,
    // a wrong key, a transaction under way, the name taken).
    AttachedFile(Database &db, const QString &path, const QString &schema);
    // Detaches. Should a transaction still be under way (a scope opened after it), the attachment
    // stays until the connection closes.
    ~AttachedFile();
    AttachedFile(const AttachedFile &) = delete;
    AttachedFile &operator=(const AttachedFile &) = delete;

    const QString &schema() const { return schema_; }
    // "<schema>.[table]": a table of the attached file, for SQL text that the code writes.
    QString table(const QString &name) const;

private:
    Database db_;
    QString schema_;
};

}  // namespace platform::db
