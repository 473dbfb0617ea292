// Makes a new data folder from the model databases: every database, encrypted with the
// installation password (made when the installation has none), the folders of the layout, and a
// first operator, an administrator.
//
// Usage: VartoNewData [--demo <demo folder>] <data folder> [operator name]
//
// With --demo the new folder also gets the demo's rows and files: each "<NAME>.sql" of the demo
// folder runs, one statement a line, on the data folder's database "<NAME>.MDB", and the files of
// its REPORTS folder are copied into the data folder's REPORTS.
//
// The operator's access code is read from standard input (its first line). It is never taken
// from the command line, where every user of the computer can read the arguments of a process.

#include "lib/new_data_folder.h"

#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

void say(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// The first line of standard input; at a terminal the operator is asked and the typing is not
// echoed.
QString readAccessCode()
{
    const bool terminal = ::isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        std::fprintf(stderr, "Κωδικός πρόσβασης του πρώτου χειριστή: ");
        std::fflush(stderr);
        if (::tcgetattr(STDIN_FILENO, &saved) == 0) {
            termios quiet = saved;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        }
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fprintf(stderr, "\n");
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromUtf8(line.data(), qsizetype(line.size()));
}

void demoAdd(const QString &folder, const QString &demo)
{
    const QDir from(demo);
    for (const QString &rows : from.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        const QString target = QDir(folder).filePath(QFileInfo(rows).completeBaseName() + QStringLiteral(".MDB"));
        if (!QFileInfo::exists(target))
            throw platform::Error(platform::db::err::FileNotFound, QStringLiteral("Δεν υπάρχει η βάση ") + target);
        QFile file(from.filePath(rows));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            throw platform::Error(platform::db::err::FileNotFound, QStringLiteral("Δεν διαβάζεται το ") + file.fileName());
        platform::db::Database db = platform::db::Database::open(target);
        QTextStream in(&file);
        in.setEncoding(QStringConverter::Utf8);
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (!line.isEmpty() && !line.startsWith(QStringLiteral("--")))
                db.execute(line);
        }
    }
    const QDir reports(from.filePath(QStringLiteral("REPORTS")));
    for (const QString &f : reports.entryList(QDir::Files)) {
        const QString target = QDir(folder).filePath(QStringLiteral("REPORTS/") + f);
        if (!QFile::exists(target) && !QFile::copy(reports.filePath(f), target))
            throw platform::Error(platform::db::err::InvalidPath, QStringLiteral("Δεν αντιγράφηκε το ") + f);
    }
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    QString demo;
    if (args.size() > 2 && args.at(1) == QLatin1String("--demo")) {
        demo = args.at(2);
        args.remove(1, 2);
    }
    if (args.size() < 2 || args.size() > 3 || args.at(1).startsWith(QLatin1Char('-'))) {
        say(QStringLiteral("Χρήση: VartoNewData [--demo <φάκελος επίδειξης>] <φάκελος δεδομένων> [όνομα χειριστή]\n"
                           "Ο κωδικός πρόσβασης του χειριστή διαβάζεται από την τυπική είσοδο."));
        return 2;
    }
    const QString folder = QDir(args.at(1)).absolutePath();
    varto::FirstOperator op;
    op.name = args.size() == 3 ? args.at(2) : QStringLiteral("Διαχειριστής");
    op.accessCode = readAccessCode();
    try {
        varto::NewDataFolderCreate(folder, op);
        if (!demo.isEmpty())
            demoAdd(folder, demo);
    } catch (const platform::Error &e) {
        say(e.description());
        return 1;
    }
    say(QStringLiteral("Ο φάκελος δεδομένων δημιουργήθηκε: ") + folder);
    return 0;
}
