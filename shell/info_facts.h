#pragma once
// What the information window shows: the application, its version and the database's, where the
// program and the data lie, the computer, its user and the operator, the internet connection and
// the operating system; the e-invoice sender program; and the system-information program it can
// start. No widgets.

#include <QList>
#include <QString>

namespace varto {

struct InfoRow {
    QString caption;
    QString value;
};

// The rows in the window's order.
QList<InfoRow> InfoRowsRead();

// The operating system as one line: the distribution, the kernel's release and the kernel's
// version number with its decimals ("6,01"), separated by single blanks.
QString OperatingSystemText();

// The sender program named by MyDataEXEPath when it exists; "" otherwise.
QString MyDataProgramFound();

// Starts the program of the setting Sys_ExternalSysInfoProgram through the launcher and writes
// it to the text log. Only an absolute path is started; an empty setting does nothing, and a
// path that is not absolute is only logged. True when the program started.
bool ExternalSysInfoStart();

}  // namespace varto
