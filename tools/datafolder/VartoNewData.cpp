// Makes a new data folder from the model databases: every database, encrypted with the
// installation password (made when the installation has none), the folders of the layout, and a
// first operator, an administrator.
//
// Usage: VartoNewData <data folder> [operator name]
//
// The operator's access code is read from standard input (its first line). It is never taken
// from the command line, where every user of the computer can read the arguments of a process.

#include "lib/new_data_folder.h"

#include "platform/base/error.h"

#include <QCoreApplication>
#include <QDir>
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

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3 || args.at(1).startsWith(QLatin1Char('-'))) {
        say(QStringLiteral("Χρήση: VartoNewData <φάκελος δεδομένων> [όνομα χειριστή]\n"
                           "Ο κωδικός πρόσβασης του χειριστή διαβάζεται από την τυπική είσοδο."));
        return 2;
    }
    const QString folder = QDir(args.at(1)).absolutePath();
    varto::FirstOperator op;
    op.name = args.size() == 3 ? args.at(2) : QStringLiteral("Διαχειριστής");
    op.accessCode = readAccessCode();
    try {
        varto::NewDataFolderCreate(folder, op);
    } catch (const platform::Error &e) {
        say(e.description());
        return 1;
    }
    say(QStringLiteral("Ο φάκελος δεδομένων δημιουργήθηκε: ") + folder);
    return 0;
}
