#pragma once
// One statement prepared once and run many times with new values: for loops that ask the same
// small question of every row of a large set (a recordset prepares its statement at every open).
// It holds its database's connection while it lives, so it joins a Transaction under way there.
//
//     PreparedQuery owes(db, QStringLiteral("SELECT 1 FROM M_DEBTS WHERE ETHSIA_ID = ?"));
//     for (...) if (owes.exists({id})) ...

#include "platform/base/variant.h"

#include <QList>
#include <QString>
#include <memory>

namespace platform::db {

class Database;

class PreparedQuery {
public:
    // Prepares the statement on the database's connection; raises the engine's error (a syntax
    // error, a missing table) at once.
    PreparedQuery(Database &db, const QString &sql);
    ~PreparedQuery();
    PreparedQuery(PreparedQuery &&) noexcept;
    PreparedQuery &operator=(PreparedQuery &&) noexcept;

    // Whether the query gives at least one row for these values.
    bool exists(const QList<Variant> &params);
    // Every row the query gives for these values, each as its column values (typed by the
    // columns' declared types, as a recordset reads them).
    QList<QList<Variant>> rows(const QList<Variant> &params);
    // Runs a statement that writes, inside the Transaction under way on the connection or, when
    // none is, in one of its own.
    void execute(const QList<Variant> &params);
    // The counter of the row that the last insert on the connection added.
    qint64 lastInsertId() const;
    // True when the statement only reads (the engine's own judgement). A text of more than one
    // statement never gets this far: the constructor refuses it (err::CharactersAfterStatement).
    bool readsOnly() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace platform::db
