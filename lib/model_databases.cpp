/*
 * Maps database kinds to file names and builds a database by running SQL text files against a
 * newly created file. The build takes its models folder from the caller, or from ModelsFolder when
 * none is given, and runs the schema before the row files. The name lookups stand apart from the
 * build, so the caller pairs a kind with its target path.
 */
#include "lib/model_databases.h"

#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/db/sql_text.h"
#include "platform/os/program_folder.h"

#include <QDir>
#include <QFile>

namespace varto {

QStringList ModelDatabaseKinds()
{
    return {QStringLiteral("COMMON"),   QStringLiteral("P001"),   QStringLiteral("UserActions"),
            QStringLiteral("YPPOBOOK"), QStringLiteral("Ttable"), QStringLiteral("TEMPLATE")};
}

QString ModelDatabasePlace(const QString &kind)
{
    if (kind == QLatin1String("Ttable"))
        return QStringLiteral("SCRAP/Ttable.mdb");
    if (kind == QLatin1String("TEMPLATE"))
        return QStringLiteral("REPORTS/TEMPLATE.MDB");
    return kind + QStringLiteral(".MDB");
}

QStringList UpgradeModelKinds()
{
    return {QStringLiteral("P001"), QStringLiteral("COMMON"), QStringLiteral("TEMPLATE"), QStringLiteral("YPPOBOOK")};
}

QString UpgradeModelFileName(const QString &kind)
{
    if (kind == QLatin1String("P001"))
        return QStringLiteral("Pmodel.mdb");
    if (kind == QLatin1String("COMMON"))
        return QStringLiteral("Cmodel.mdb");
    if (kind == QLatin1String("TEMPLATE"))
        return QStringLiteral("Tmodel.mdb");
    if (kind == QLatin1String("YPPOBOOK"))
        return QStringLiteral("YPPOBOOK_MODEL.MDB");
    // A kind without an upgrade model, such as Ttable, gives a null string.
    return QString();
}

QString ModelsFolder()
{
    const QString env = qEnvironmentVariable("VARTO_MODELS_DIR");
    if (!env.isEmpty())
        return env;
    const QString beside = QDir(platform::os::programFolder()).filePath(QStringLiteral("models"));
    // COMMON.sql marks a folder that really holds models; one without it is passed over when the
    // build names another.
    if (QFileInfo::exists(QDir(beside).filePath(QStringLiteral("COMMON.sql"))))
        return beside;
#ifdef VARTO_SOURCE_MODELS_DIR
    return QStringLiteral(VARTO_SOURCE_MODELS_DIR);
#else
    return beside;
#endif
}

static QString readUtf8(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw platform::Error(platform::Error::FileNotFound, QStringLiteral("File not found: ") + path);
    return QString::fromUtf8(f.readAll());
}

void ModelDatabaseBuild(const QString &kind, const QString &targetPath, bool encrypted, const QString &modelsFolder)
{
    const QDir models(modelsFolder.isEmpty() ? ModelsFolder() : modelsFolder);
    QStringList files{models.filePath(kind + QStringLiteral(".sql"))};
    const QDir rows(models.filePath(QStringLiteral("rows/") + kind));
    // A kind without a rows folder yields an empty list here, so only its schema runs.
    for (const QString &f : rows.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        files << rows.filePath(f);

    platform::db::Database db = platform::db::Database::create(targetPath, encrypted);
    platform::db::Transaction tx(db);
    // Files are read only now, after the database was created, so a missing schema raises with
    // targetPath already made; removing it is left to the caller, as NewDataFolderCreate does.
    for (const QString &file : files) {
        for (const QString &statement : platform::db::splitSqlStatements(readUtf8(file))) {
            try {
                db.execute(statement);
            } catch (const platform::Error &e) {
                // The error number is kept for callers that test it; the text gains the file name
                // and the statement's first 120 characters.
                throw platform::Error(e.number(), e.description() + QStringLiteral(" (") + QFileInfo(file).fileName() +
                                                      QStringLiteral(": ") + statement.left(120) + QStringLiteral(")"));
            }
        }
    }
    // An empty schema still makes a real database file with its header (and its key).
    db.execute(QStringLiteral("PRAGMA user_version = 1"));
    tx.commit();
}

}  // namespace varto
