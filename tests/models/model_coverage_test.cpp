// The models against the code: every stored SQL text and catalogue message that the code asks for
// by number exists in the models, and every stored SQL text prepares on the database it runs on.

#include "lib/model_databases.h"
#include "lib/stored_sql.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "support/db_fixture.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace varto;
using platform::Variant;
using platform::db::Database;
using platform::db::RecordsetType;

namespace {

// The calls whose first argument is the number of a stored SQL text (PHRASES) or of a catalogue
// message (SYSTEM_Messages). A call that passes a named constant or a variable is not seen by the
// check: callers write the number itself. A new procedure that takes such a number goes here.
const struct {
    const char *name;
    const char *table;
} kNumberedCalls[] = {
    {"GetSQL", "PHRASES"},
    {"GetMessage", "SYSTEM_Messages"},
};

// The code with its comments and its string and character literals blanked out (line breaks
// kept), so that a number named in a comment or a text is not taken for a use.
QString codeOnly(const QString &source)
{
    QString out = source;
    const qsizetype n = source.size();
    auto blank = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to && k < n; ++k) {
            if (out[k] != QLatin1Char('\n'))
                out[k] = QLatin1Char(' ');
        }
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = source.at(i);
        const QChar next = i + 1 < n ? source.at(i + 1) : QChar();
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            qsizetype end = source.indexOf(QLatin1Char('\n'), i);
            end = end < 0 ? n : end;
            blank(i, end);
            i = end;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            qsizetype end = source.indexOf(QStringLiteral("*/"), i + 2);
            end = end < 0 ? n : end + 2;
            blank(i, end);
            i = end;
        } else if (c == QLatin1Char('R') && next == QLatin1Char('"') &&
                   (i == 0 || !source.at(i - 1).isLetterOrNumber())) {
            const qsizetype open = source.indexOf(QLatin1Char('('), i + 2);
            const QString close = QLatin1Char(')') + source.mid(i + 2, open - i - 2) + QLatin1Char('"');
            qsizetype end = source.indexOf(close, open);
            end = end < 0 ? n : end + close.size();
            blank(i, end);
            i = end;
        } else if (c == QLatin1Char('"') || (c == QLatin1Char('\'') && !(i > 0 && source.at(i - 1).isLetterOrNumber() &&
                                                                         next.isLetterOrNumber()))) {
            qsizetype k = i + 1;
            while (k < n && source.at(k) != c && source.at(k) != QLatin1Char('\n'))
                k += source.at(k) == QLatin1Char('\\') ? 2 : 1;
            blank(i, k + 1);
            i = k + 1;
        } else {
            ++i;
        }
    }
    return out;
}

struct NumberUse {
    QString where;  // file:line
    QString call;
    QString table;
    long number = 0;
};

QList<NumberUse> numberUses(const QString &file, const QString &source)
{
    QStringList names;
    for (const auto &c : kNumberedCalls)
        names << QString::fromUtf8(c.name);
    static const QRegularExpression call(QStringLiteral("\\b(") + names.join(QLatin1Char('|')) +
                                         QStringLiteral(")\\s*\\(\\s*(\\d+)\\s*[,)]"));
    const QString code = codeOnly(source);
    QList<NumberUse> uses;
    for (auto it = call.globalMatch(code); it.hasNext();) {
        const auto m = it.next();
        NumberUse u;
        u.where = file + QLatin1Char(':') + QString::number(code.left(m.capturedStart()).count(QLatin1Char('\n')) + 1);
        u.call = m.captured(1);
        for (const auto &c : kNumberedCalls) {
            if (u.call == QLatin1String(c.name))
                u.table = QString::fromUtf8(c.table);
        }
        u.number = m.captured(2).toLong();
        uses << u;
    }
    return uses;
}

// One line per use whose number the models lack.
QStringList missingNumbers(const QList<NumberUse> &uses, const QMap<QString, QSet<long>> &numbers)
{
    QStringList missing;
    for (const NumberUse &u : uses) {
        if (!numbers.value(u.table).contains(u.number))
            missing << u.where + QStringLiteral(": ") + u.call + QLatin1Char('(') + QString::number(u.number) +
                           QStringLiteral(") has no row in ") + u.table;
    }
    return missing;
}

QString textOf(const QString &file)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    return QString::fromUtf8(f.readAll());
}

// The program code of the source tree: every .cpp and .h outside the tests and the build folders.
QMap<QString, QString> programSources()
{
    const QDir root(QStringLiteral(VARTO_SOURCE_DIR));
    QMap<QString, QString> sources;
    QStringList folders{root.path()};
    while (!folders.isEmpty()) {
        const QDir dir(folders.takeFirst());
        if (dir.exists(QStringLiteral("CMakeCache.txt")) || root.relativeFilePath(dir.path()) == QLatin1String("tests"))
            continue;
        for (const QFileInfo &f : dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot)) {
            if (f.isDir())
                folders << f.filePath();
            else if (f.suffix() == QLatin1String("cpp") || f.suffix() == QLatin1String("h"))
                sources.insert(root.relativeFilePath(f.filePath()), textOf(f.filePath()));
        }
    }
    return sources;
}

class ModelCoverage : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        for (const QString &kind : ModelDatabaseKinds())
            models_.insert(kind, makeModelDb(kind));
        savedStoredSql_ = StoredSqlDatabase();
        SetStoredSqlDatabase(models_.value(QStringLiteral("COMMON")));
    }
    void TearDown() override
    {
        SetStoredSqlDatabase(savedStoredSql_);
        DbTest::TearDown();
    }
    QSet<long> ids(const QString &table, const QString &field) const
    {
        QSet<long> out;
        Database db = Database::open(models_.value(QStringLiteral("COMMON")));
        for (auto rs = db.openRecordset(QStringLiteral("SELECT ") + field + QStringLiteral(" FROM ") + table,
                                        RecordsetType::Snapshot);
             !rs.eof(); rs.moveNext())
            out.insert(long(rs.field(0).value().toInt()));
        return out;
    }
    QMap<QString, QSet<long>> modelNumbers() const
    {
        return {
            {QStringLiteral("PHRASES"), ids(QStringLiteral("PHRASES"), QStringLiteral("ID"))},
            {QStringLiteral("SYSTEM_Messages"), ids(QStringLiteral("SYSTEM_Messages"), QStringLiteral("SYS_MES_ID"))}};
    }

    QMap<QString, QString> models_;  // kind -> database built from the models
    QString savedStoredSql_;
};

TEST_F(ModelCoverage, EveryNumberTheCodeAsksForIsInTheModels)
{
    const QMap<QString, QString> sources = programSources();
    ASSERT_TRUE(sources.contains(QStringLiteral("lib/stored_sql.cpp")));
    QList<NumberUse> uses;
    for (auto it = sources.constBegin(); it != sources.constEnd(); ++it)
        uses += numberUses(it.key(), it.value());
    EXPECT_FALSE(uses.isEmpty());
    const QStringList missing = missingNumbers(uses, modelNumbers());
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ModelCoverage, ANumberMissingFromTheModelsIsReportedWhereItIsUsed)
{
    const QString source = QStringLiteral("QString a = GetSQL(11, {sqlQuote(code)});\n"
                                          "// GetSQL(99991) in a comment is no use\n"
                                          "QString b = \"GetMessage(99992)\"; /* nor GetMessage(99993) */\n"
                                          "QString c = GetMessage( 99994 , {});\n"
                                          "GetMessage(317, {path}); GetSQL(99995);\n"
                                          "QString GetSQL(long number, const QList<Variant> &params);\n");
    const QList<NumberUse> uses = numberUses(QStringLiteral("fake.cpp"), source);
    ASSERT_EQ(uses.size(), 4);
    EXPECT_EQ(missingNumbers(uses, modelNumbers()),
              (QStringList{QStringLiteral("fake.cpp:4: GetMessage(99994) has no row in SYSTEM_Messages"),
                           QStringLiteral("fake.cpp:5: GetSQL(99995) has no row in PHRASES")}));
}

TEST_F(ModelCoverage, EveryStoredSqlTextPreparesOnItsDatabase)
{
    // "-- text N runs on DATABASE" and "-- text N sample parameters: a|b|c" before each text
    const QString rows = textOf(QDir(ModelsFolder()).filePath(QStringLiteral("rows/COMMON/PHRASES.sql")));
    static const QRegularExpression runsOn(QStringLiteral("^-- text (\\d+) runs on (\\w+)$"),
                                           QRegularExpression::MultilineOption);
    static const QRegularExpression samples(QStringLiteral("^-- text (\\d+) sample parameters: (.*)$"),
                                            QRegularExpression::MultilineOption);
    QMap<long, QString> target;
    for (auto it = runsOn.globalMatch(rows); it.hasNext();) {
        const auto m = it.next();
        target.insert(m.captured(1).toLong(), m.captured(2));
    }
    QMap<long, QStringList> sampleValues;
    for (auto it = samples.globalMatch(rows); it.hasNext();) {
        const auto m = it.next();
        sampleValues.insert(m.captured(1).toLong(), m.captured(2).split(QLatin1Char('|')));
    }

    const QSet<long> stored = modelNumbers().value(QStringLiteral("PHRASES"));
    ASSERT_FALSE(stored.isEmpty());
    for (auto it = target.constBegin(); it != target.constEnd(); ++it)
        EXPECT_TRUE(stored.contains(it.key()))
            << "a database is named for text " << it.key() << ", which is not stored";
    for (long id : stored) {
        SCOPED_TRACE("stored SQL text " + std::to_string(id));
        ASSERT_TRUE(target.contains(id)) << "no \"runs on\" line";
        ASSERT_TRUE(models_.contains(target.value(id))) << target.value(id).toStdString();
        QList<Variant> params;
        for (int i = 0; i < 12; ++i) {
            const QString v = sampleValues.value(id).value(i);
            params << Variant(v.isEmpty() ? QStringLiteral("1") : v);
        }
        const QString sql = GetSQL(id, params);
        ASSERT_FALSE(sql.contains(QStringLiteral("/&"))) << sql.toStdString();
        Database db = Database::open(models_.value(target.value(id)));
        EXPECT_EQ(testsupport::errorOf([&] { db.execute(QStringLiteral("EXPLAIN ") + sql); }), 0) << sql.toStdString();
    }
}

}  // namespace
