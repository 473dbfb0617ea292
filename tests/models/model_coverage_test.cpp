// The models against the code: every stored SQL text and catalogue message that the code asks for
// by number exists in the models, and every stored SQL text prepares on the database it runs on.

#include "lib/model_databases.h"
#include "lib/stored_sql.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_text.h"
#include "support/db_fixture.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>
#include <optional>
#include <gtest/gtest.h>

using namespace varto;
using platform::Variant;
using platform::db::Database;
using platform::db::RecordsetType;

namespace {

// The calls whose first argument is the number of a stored SQL text (PHRASES) or of a catalogue
// message (SYSTEM_Messages). A call that passes a variable is not seen by the check: callers write
// the number itself, or name it by a message constant (`constexpr long kMsgName = N;`), whose
// number is checked where it is declared. A new procedure that takes such a number goes here.
const struct {
    // The names are joined into a regular expression as they stand, so each must be a plain
    // identifier with no character that has a meaning in a pattern.
    const char *name;
    // This must be a key of the map that modelNumbers() returns. With any other name the lookup
    // gives an empty set and every use of the call is reported as missing.
    const char *table;
} kNumberedCalls[] = {
    {"GetSQL", "PHRASES"},
    {"GetMessage", "SYSTEM_Messages"},
    {"MinistryTeacherListPrint", "PHRASES"},
};

// The code with its comments and its string and character literals blanked out (line breaks
// kept), so that a number named in a comment or a text is not taken for a use.
QString codeOnly(const QString &source)
{
    // The scan reads `source` and blanks `out`, and the two keep the same length, so an offset in
    // one is the same place in the other.
    QString out = source;
    const qsizetype n = source.size();
    // The bound on n lets callers pass an end beyond the text, as happens when a literal is still
    // open at the end of the file.
    auto blank = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to && k < n; ++k) {
            // numberUses() counts line breaks to name the line of a use, so a break inside a block
            // comment or raw string must survive.
            if (out[k] != QLatin1Char('\n'))
                out[k] = QLatin1Char(' ');
        }
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = source.at(i);
        // At the last character this is a null QChar, which matches none of the two-character
        // openings below.
        const QChar next = i + 1 < n ? source.at(i + 1) : QChar();
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            qsizetype end = source.indexOf(QLatin1Char('\n'), i);
            // A comment on the last line may have no line break after it, and then runs to the end
            // of the text.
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
            // A raw string ends at its own delimiter, not at the first quote. R"sql(a "b" c)sql"
            // gives the close text )sql" and the quotes around b are passed over. The R is met
            // before its quote, so the branch for ordinary literals never sees this opening.
            const qsizetype open = source.indexOf(QLatin1Char('('), i + 2);
            const QString close = QLatin1Char(')') + source.mid(i + 2, open - i - 2) + QLatin1Char('"');
            qsizetype end = source.indexOf(close, open);
            end = end < 0 ? n : end + close.size();
            blank(i, end);
            i = end;
        } else if (c == QLatin1Char('"') || (c == QLatin1Char('\'') && !(i > 0 && source.at(i - 1).isLetterOrNumber() &&
                                                                         next.isLetterOrNumber()))) {
            // A single quote between two letters or digits, as in 1'000, separates digits and does
            // not get here. Taken for an opening, it would blank real code up to the next quote.
            qsizetype k = i + 1;
            // The literal ends at its own kind of quote. A backslash takes the next character with
            // it, so an escaped quote does not end it, and a line break stops the scan so that a
            // stray quote spoils one line at most.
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

// One place where a number is asked for. Repeated uses of a number are kept apart, so each is
// reported at its own line.
struct NumberUse {
    QString where;  // file:line
    // The name of the call, or of the message constant when the number comes from a declaration.
    QString call;
    QString table;
    long number = 0;
};

// Makes two passes over the blanked code, first for calls and then for constants, so the result
// lists a file's calls before its constants whatever their lines.
QList<NumberUse> numberUses(const QString &file, const QString &source)
{
    QStringList names;
    for (const auto &c : kNumberedCalls)
        names << QString::fromUtf8(c.name);
    // The number must be the whole first argument, followed by a comma or a closing bracket. The
    // declaration GetSQL(long number, ...) and a sum such as GetSQL(11 + x) therefore do not
    // match. The expression is static and is built once from the constant table.
    static const QRegularExpression call(QStringLiteral("\\b(") + names.join(QLatin1Char('|')) +
                                         QStringLiteral(")\\s*\\(\\s*(\\d+)\\s*[,)]"));
    const QString code = codeOnly(source);
    QList<NumberUse> uses;
    for (auto it = call.globalMatch(code); it.hasNext();) {
        const auto m = it.next();
        NumberUse u;
        // The line is the count of breaks before the match plus one: a match on the first line has
        // none before it and gives 1. This holds because codeOnly() moves nothing.
        u.where = file + QLatin1Char(':') + QString::number(code.left(m.capturedStart()).count(QLatin1Char('\n')) + 1);
        u.call = m.captured(1);
        // The expression matches just the names in this table, so a table is found for each match.
        for (const auto &c : kNumberedCalls) {
            if (u.call == QLatin1String(c.name))
                u.table = QString::fromUtf8(c.table);
        }
        u.number = m.captured(2).toLong();
        uses << u;
    }
    // A constant counts by its kMsg prefix and is checked where it is declared, whether or not
    // anything uses it. An `inline` in front does not hinder the match.
    static const QRegularExpression constant(
        QStringLiteral("\\bconstexpr\\s+(?:long|int|qint64)\\s+(kMsg\\w*)\\s*=\\s*(\\d+)\\s*;"));
    for (auto it = constant.globalMatch(code); it.hasNext();) {
        const auto m = it.next();
        NumberUse u;
        u.where = file + QLatin1Char(':') + QString::number(code.left(m.capturedStart()).count(QLatin1Char('\n')) + 1);
        u.call = m.captured(1);
        u.table = QStringLiteral("SYSTEM_Messages");
        u.number = m.captured(2).toLong();
        uses << u;
    }
    return uses;
}

// One line per use whose number the models lack.
QStringList missingNumbers(const QList<NumberUse> &uses, const QMap<QString, QSet<long>> &numbers)
{
    // A table that the map does not hold gives an empty set, so its uses are reported and do not
    // pass unnoticed.
    QStringList missing;
    for (const NumberUse &u : uses) {
        if (!numbers.value(u.table).contains(u.number))
            missing << u.where + QStringLiteral(": ") + u.call + QLatin1Char('(') + QString::number(u.number) +
                           QStringLiteral(") has no row in ") + u.table;
    }
    return missing;
}

// A file that cannot be opened fails the test through EXPECT_TRUE, since ASSERT_TRUE cannot be
// used in a function that returns a value. The text is then empty and the caller goes on.
QString textOf(const QString &file)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    return QString::fromUtf8(f.readAll());
}

// The program code of the source tree: every .cpp and .h outside the tests and the build folders.
QMap<QString, QString> programSources()
{
    // The walk keeps a queue of folders instead of calling itself. The keys of the result are
    // paths relative to the root, and these appear in the reports.
    const QDir root(QStringLiteral(VARTO_SOURCE_DIR));
    QMap<QString, QString> sources;
    QStringList folders{root.path()};
    while (!folders.isEmpty()) {
        const QDir dir(folders.takeFirst());
        // A build folder is known by its CMakeCache.txt, whatever its name. The tests folder is
        // compared by its path from the root, so a folder named tests deeper down is still read.
        // Skipping a folder skips all below it, as its subfolders are never queued.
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

// Builds one database per model kind for each test and makes the COMMON one the source of the
// stored SQL texts while the test runs.
class ModelCoverage : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        for (const QString &kind : ModelDatabaseKinds())
            models_.insert(kind, makeModelDb(kind));
        // Kept before the next line replaces it, so that TearDown() can put it back.
        savedStoredSql_ = StoredSqlDatabase();
        SetStoredSqlDatabase(models_.value(QStringLiteral("COMMON")));
    }
    void TearDown() override
    {
        // Put back before the base class cleans up, so that the setting does not go on naming a
        // database of the finished test.
        SetStoredSqlDatabase(savedStoredSql_);
        DbTest::TearDown();
    }
    // Reads one numeric column into a set, so duplicates fall together. The table and field names
    // go into the SQL unquoted and must be plain names written in the code.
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
    // The keys are the table names that kNumberedCalls and numberUses() write. A call for another
    // table needs its entry here too. Each call reads the database again.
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
    // If the root folder were wrong, the walk would find no sources and the test would pass with
    // nothing checked. One file known to exist guards against that.
    ASSERT_TRUE(sources.contains(QStringLiteral("lib/stored_sql.cpp")));
    QList<NumberUse> uses;
    for (auto it = sources.constBegin(); it != sources.constEnd(); ++it)
        uses += numberUses(it.key(), it.value());
    // The same guard for the expressions: if they stopped matching, nothing would be missing
    // either.
    EXPECT_FALSE(uses.isEmpty());
    const QStringList missing = missingNumbers(uses, modelNumbers());
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ModelCoverage, ANumberMissingFromTheModelsIsReportedWhereItIsUsed)
{
    // Each line is a case of its own: a plain call, a comment, a string with a block comment after
    // it, spaces around the number, two calls on one line, a declaration, and two constants. The
    // 9999x numbers are those the models are expected to lack.
    const QString source = QStringLiteral("BoundSql a = GetSQL(11, {code});\n"
                                          "// GetSQL(99991) in a comment is no use\n"
                                          "QString b = \"GetMessage(99992)\"; /* nor GetMessage(99993) */\n"
                                          "QString c = GetMessage( 99994 , {});\n"
                                          "GetMessage(317, {path}); GetSQL(99995);\n"
                                          "BoundSql GetSQL(long number, const QList<SqlArg> &args);\n"
                                          "inline constexpr long kMsgKnown = 317;\n"
                                          "constexpr int kMsgLost = 99996;\n");
    const QList<NumberUse> uses = numberUses(QStringLiteral("fake.cpp"), source);
    // The six are GetSQL(11), GetMessage(99994), GetMessage(317), GetSQL(99995), kMsgKnown and
    // kMsgLost. The comments, the string and the declaration add none.
    ASSERT_EQ(uses.size(), 6);
    // 11 and 317 are in the models, which leaves three. The order is that of numberUses(), calls
    // before constants.
    EXPECT_EQ(missingNumbers(uses, modelNumbers()),
              (QStringList{QStringLiteral("fake.cpp:4: GetMessage(99994) has no row in SYSTEM_Messages"),
                           QStringLiteral("fake.cpp:5: GetSQL(99995) has no row in PHRASES"),
                           QStringLiteral("fake.cpp:8: kMsgLost(99996) has no row in SYSTEM_Messages")}));
}

// The fragments that stored texts take, by text and placeholder: only code makes them.
QMap<int, SqlFragment> fragmentsOf(long id)
{
    // The keys are argument positions counted from 0, as in the loop of argumentsFor(). Operators,
    // conditions and names of tables or columns cannot be bound as values in SQL, so they must
    // come as fragments.
    if (id == 71)
        return {{1, SqlFragment("=")}, {2, SqlFragment(" AND SCHOOL_ID=1")}};
    if (id == 61)
        return {{0, SqlFragment(" AND M_ETHSIA.SCHOOL_ID=1")}};
    // A table name goes through identifier(), unlike the pieces of SQL that are given as they are.
    if (id == 64)
        return {{0, SqlFragment::identifier(QStringLiteral("YPPO_BOOK"))}, {1, SqlFragment(" ,NAME_INDEX")}};
    if (id == 102)
        return {{0, SqlFragment::identifier(QStringLiteral("YPPO_BOOK"))}};
    if (id == 65 || id == 66)
        return {{0, SqlFragment::identifier(QStringLiteral("M_ETHSIA"))}};
    if (id == 167)
        return {{1, SqlFragment(" AND SCHOOL_ID = 1")}};
    if (id == 50)
        return {{0, SqlFragment(" AND TEACH_CODE=1")}};
    if (id == 158)
        return {{0, SqlFragment(" AND M_ETHSIA.SCHOOL_ID=1")}};
    // A bound parameter stands for a single value, so the bracketed list has to be part of the
    // SQL.
    if (id == 60 || id == 150)
        return {{0, SqlFragment("('+','?')")}, {1, SqlFragment(" AND M_ETHSIA.SCHOOL_ID=1")}};
    if (id == 58)
        return {{2, SqlFragment(" AND (NOT O_APOD.ONCREDIT) ")}};
    if (id == 143)
        return {{2, SqlFragment(" AND (M_ETHSIA.ANEGGR='+' OR M_ETHSIA.INDEBT)")}, {3, SqlFragment(" AND 1")}};
    if (id == 57 || id == 122 || id == 147)
        return {{0, SqlFragment(" CHECKED  AND  (NOT O_APOD.EXPENSE) ")}};
    if (id == 151)
        return {{0, SqlFragment(" AND M_DEBTS.SCHOOL_ID =1")}};
    if (id == 120)
        return {{2, SqlFragment::identifier(QStringLiteral("O_TAMEIO"))},
                {3, SqlFragment::identifier(QStringLiteral("ACCOUNT_NO"))}};
    if (id == 103 || id == 126)
        return {{1, SqlFragment(" AND K_MA_ACTIVE ")}};
    if (id == 115)
        return {{0, SqlFragment(" AND K_MA_ACTIVE ")}};
    if (id == 119)
        return {{2, SqlFragment("ABSENCES.DATETIME, M_MASTER.EPVNYMO_INDEX")}};
    // Any other text takes values alone. A new stored text with a fragment needs an entry above,
    // or it gets a plain value in that place.
    return {};
}

// What "runs on" and "sample parameters" lines say of the stored texts.
struct StoredTexts {
    // The database kind, which must be a key of models_.
    QMap<long, QString> target;
    // Sample values by argument position, counted from 0.
    QMap<long, QStringList> samples;
};

StoredTexts storedTexts()
{
    // "-- text N runs on DATABASE" and "-- text N sample parameters: a|b|c" before each text
    const QString rows = textOf(QDir(ModelsFolder()).filePath(QStringLiteral("rows/COMMON/PHRASES.sql")));
    // With the multiline option ^ and $ match at each line, so the marker must fill its line with
    // nothing before or after it.
    static const QRegularExpression runsOn(QStringLiteral("^-- text (\\d+) runs on (\\w+)$"),
                                           QRegularExpression::MultilineOption);
    static const QRegularExpression samples(QStringLiteral("^-- text (\\d+) sample parameters: (.*)$"),
                                            QRegularExpression::MultilineOption);
    StoredTexts t;
    for (auto it = runsOn.globalMatch(rows); it.hasNext();) {
        const auto m = it.next();
        // If two lines name the same text, the later one wins.
        t.target.insert(m.captured(1).toLong(), m.captured(2));
    }
    for (auto it = samples.globalMatch(rows); it.hasNext();) {
        const auto m = it.next();
        // Empty parts are kept so that later samples hold their positions: a||c gives a, an empty
        // sample and c.
        t.samples.insert(m.captured(1).toLong(), m.captured(2).split(QLatin1Char('|')));
    }
    return t;
}

// Twelve arguments for the text: its fragments, and `value` (or the sample) everywhere else.
QList<SqlArg> argumentsFor(long id, const StoredTexts &t, const std::optional<QString> &value)
{
    const QMap<int, SqlFragment> fragments = fragmentsOf(id);
    QList<SqlArg> args;
    // Each text gets all twelve, however many it uses, so no count per text has to be kept.
    for (int i = 0; i < 12; ++i) {
        if (fragments.contains(i)) {
            // The default is never taken, as contains() has just found the key.
            args << fragments.value(i, SqlFragment(""));
        } else {
            // A text without samples, or with fewer than i + 1, gives an empty string here and not
            // an error.
            const QString sample = t.samples.value(id).value(i);
            // A given value goes before the sample, and the sample before "1". With the samples
            // a||c and no value, the arguments are a, 1, c and then 1 up to the twelfth, apart
            // from those that are fragments.
            args << Variant(value ? *value : sample.isEmpty() ? QStringLiteral("1") : sample);
        }
    }
    return args;
}

// Every table of the database with every row, as text.
QString contentOf(const QString &dbPath)
{
    Database db = Database::open(dbPath);
    QString out;
    for (const QString &table : db.tableNames()) {
        out += QStringLiteral("\n[") + table + QStringLiteral("]");
        // The order is fixed by row so that two readings of unchanged data give equal text. It
        // needs tables that have a rowid.
        for (auto rs = db.openRecordset(QStringLiteral("SELECT * FROM ") + platform::db::sqlIdentifier(table) +
                                            QStringLiteral(" ORDER BY _rowid_"),
                                        RecordsetType::Snapshot);
             !rs.eof(); rs.moveNext())
            for (int c = 0; c < rs.fieldCount(); ++c)
                out += QLatin1Char('|') + rs.field(c).value().toString();
    }
    return out;
}

TEST_F(ModelCoverage, EveryStoredSqlTextPreparesOnItsDatabase)
{
    const StoredTexts texts = storedTexts();
    const QSet<long> stored = modelNumbers().value(QStringLiteral("PHRASES"));
    ASSERT_FALSE(stored.isEmpty());
    // The reverse check: a marker line left behind for a text that is no longer stored.
    for (auto it = texts.target.constBegin(); it != texts.target.constEnd(); ++it)
        EXPECT_TRUE(stored.contains(it.key()))
            << "a database is named for text " << it.key() << ", which is not stored";
    for (long id : stored) {
        SCOPED_TRACE("stored SQL text " + std::to_string(id));
        // ASSERT ends the whole test here, because without a database the text cannot be prepared.
        ASSERT_TRUE(texts.target.contains(id)) << "no \"runs on\" line";
        ASSERT_TRUE(models_.contains(texts.target.value(id))) << texts.target.value(id).toStdString();
        // With no value given, the samples or "1" are used.
        const BoundSql q = GetSQL(id, argumentsFor(id, texts, std::nullopt));
        // A "/&" left in the SQL is a placeholder that no argument filled.
        ASSERT_FALSE(q.sql.contains(QStringLiteral("/&"))) << q.sql.toStdString();
        Database db = Database::open(models_.value(texts.target.value(id)));
        // EXPLAIN makes the database compile the statement without carrying it out. An unknown
        // table or column or a syntax error shows, and the data stay as they are, so texts that
        // write can be checked too.
        EXPECT_EQ(testsupport::errorOf([&] { db.execute(QStringLiteral("EXPLAIN ") + q.sql, q.params); }), 0)
            << q.sql.toStdString();
    }
}

TEST_F(ModelCoverage, HostileValuesThroughEveryStoredTextChangeNothing)
{
    const StoredTexts texts = storedTexts();
    // In turn: an unpaired quote, a value shaped like a placeholder, an end of statement with a
    // second statement, a condition that is true for every row, and Greek text with quotes. The
    // fragments stay as they are; just the values are replaced.
    const QStringList hostile = {QStringLiteral("'"), QStringLiteral("/&1/"), QStringLiteral("'); DROP TABLE USERS;--"),
                                 QStringLiteral("1 OR 1=1"), QStringLiteral("Κιθάρα 'Ηλεκτρική'")};
    // Read before any text runs, to be compared once after all of them.
    QMap<QString, QString> before;
    for (auto it = models_.constBegin(); it != models_.constEnd(); ++it)
        before.insert(it.key(), contentOf(it.value()));
    for (long id : modelNumbers().value(QStringLiteral("PHRASES"))) {
        const QString dbPath = models_.value(texts.target.value(id));
        for (const QString &value : hostile) {
            SCOPED_TRACE("stored SQL text " + std::to_string(id) + " with " + value.toStdString());
            const BoundSql q = GetSQL(id, argumentsFor(id, texts, value));
            Database db = Database::open(dbPath);
            const int error = testsupport::errorOf([&] {
                // The first word of the text chooses how it runs. The comparison is exact, so a
                // text that began with a space or in small letters would go to the last branch.
                if (q.sql.startsWith(QLatin1String("SELECT"))) {
                    db.openRecordset(q.sql, RecordsetType::Snapshot, q.params);
                } else if (q.sql.startsWith(QLatin1String("INSERT"))) {
                    // A text that adds a row adds one at most (none where it only adds a missing
                    // row that the model holds), whatever its values hold; the row is taken back
                    // so that the comparison below stays about the other texts.
                    platform::db::Transaction t(db);
                    db.execute(q.sql, q.params);
                    // Read before the rollback, while it still tells of the statement just run.
                    EXPECT_LE(db.recordsAffected(), 1) << q.sql.toStdString();
                    t.rollback();
                } else {
                    // These are not rolled back, so that whatever they change shows in the
                    // comparison at the end. With a value that is bound, a condition such as ID =
                    // '1 OR 1=1' compares with the whole text and does not become true for every
                    // row.
                    db.execute(q.sql, q.params);
                }
            });
            EXPECT_EQ(error, 0) << q.sql.toStdString();
        }
    }
    // Comparing once after all texts is quicker but names the database alone; to find the text at
    // fault, compare inside the loop.
    for (auto it = models_.constBegin(); it != models_.constEnd(); ++it)
        EXPECT_EQ(contentOf(it.value()), before.value(it.key())) << it.key().toStdString();
}

}  // namespace
