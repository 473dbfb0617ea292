#pragma once
// A stored SQL text prepared once and run for each row. The text is taken with each argument's
// own position as its value, so the bound values tell which argument each "?" takes, whatever
// order or repetition the stored text gives its placeholders. Fragments are pasted as GetSQL
// pastes them; their positions take no value.
//
//     StoredQuery write(db, GetSQL(65, {SqlFragment::identifier(table), qint64(1), qint64(2), qint64(3)}));
//     write.execute({Variant(), am, aa, instance});  // index 0 is the fragment's

#include "lib/stored_sql.h"
#include "platform/db/prepared_query.h"

namespace varto {

class StoredQuery {
public:
    StoredQuery(platform::db::Database &db, const BoundSql &indexed) : q_(db, indexed.sql)
    {
        for (const Variant &v : indexed.params)
            order_ << int(v.toInt());
    }
    QList<QList<Variant>> rows(const QList<Variant> &args) { return q_.rows(bound(args)); }
    bool exists(const QList<Variant> &args) { return q_.exists(bound(args)); }
    void execute(const QList<Variant> &args) { q_.execute(bound(args)); }

private:
    QList<Variant> bound(const QList<Variant> &args) const
    {
        QList<Variant> p;
        for (int i : order_)
            p << args.value(i);
        return p;
    }
    platform::db::PreparedQuery q_;
    QList<int> order_;
};

}  // namespace varto
