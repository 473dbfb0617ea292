// Turns the models folder into the model database files beside the programs: one plain database
// per kind (they hold reference rows only, no personal data) and a copy of the model texts, from
// which the programs build the databases of a new data folder.
//
// The model files of the upgrade program (Pmodel.mdb, Cmodel.mdb, ...) go one folder up, beside
// the programs.
//
// Usage: VartoModels <models folder> <output folder>

#include "lib/model_databases.h"

#include "platform/base/error.h"
#include "platform/db/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

void fail(const QString &text)
{
    std::fprintf(stderr, "VartoModels: %s\n", text.toLocal8Bit().constData());
    std::exit(1);
}

// Removes what an earlier run made (and only that), so that a row file taken out of the models
// does not linger in the copy.
void clearOutput(const QDir &out)
{
    for (const QString &f : out.entryList(
             {QStringLiteral("*.sql"), QStringLiteral("*.MDB"), QStringLiteral("*.mdb"), QStringLiteral("*.ldb")},
             QDir::Files))
        QFile::remove(out.filePath(f));
    QDir rows(out.filePath(QStringLiteral("rows")));
    if (rows.exists() && !rows.removeRecursively())
        fail(QStringLiteral("cannot clear ") + rows.path());
}

void copyFile(const QString &from, const QString &to)
{
    if (!QDir().mkpath(QFileInfo(to).absolutePath()) || !QFile::copy(from, to))
        fail(QStringLiteral("cannot copy ") + from + QStringLiteral(" to ") + to);
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: VartoModels <models folder> <output folder>\n");
        return 2;
    }
    const QDir models(args.at(1));
    const QDir out(args.at(2));
    if (!QFileInfo::exists(models.filePath(QStringLiteral("COMMON.sql"))))
        fail(QStringLiteral("no models in ") + models.path());
    if (!QDir().mkpath(out.path()))
        fail(QStringLiteral("cannot make ") + out.path());
    clearOutput(out);

    for (const QString &f : models.entryList({QStringLiteral("*.sql")}, QDir::Files))
        copyFile(models.filePath(f), out.filePath(f));
    const QDir rows(models.filePath(QStringLiteral("rows")));
    for (const QString &kind : rows.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir kindRows(rows.filePath(kind));
        for (const QString &f : kindRows.entryList({QStringLiteral("*.sql")}, QDir::Files))
            copyFile(kindRows.filePath(f), out.filePath(QStringLiteral("rows/") + kind + QLatin1Char('/') + f));
    }

    for (const QString &kind : varto::ModelDatabaseKinds()) {
        const QString target = out.filePath(QFileInfo(varto::ModelDatabasePlace(kind)).fileName());
        try {
            varto::ModelDatabaseBuild(kind, target, false, models.path());
        } catch (const platform::Error &e) {
            fail(kind + QStringLiteral(": ") + e.description());
        }
        QFile::remove(platform::db::lockFilePath(target));
        if (varto::UpgradeModelKinds().contains(kind)) {
            QDir beside(out.path());
            beside.cdUp();
            const QString model = beside.filePath(varto::UpgradeModelFileName(kind));
            QFile::remove(model);
            copyFile(target, model);
        }
    }
    return 0;
}
