#pragma once
// The sample add-on's work, without windows: reading the add-on parameter line that the sets
// window sends (nine "key=value" pieces joined by "|"), and the lines of the students of the set,
// read from the branch database without writing anything.

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

namespace platform::db {
class DataSource;
}

namespace glimbo {

// The value of the key in the parameter line: the key is trimmed and taken in capitals; the line,
// trimmed, is split at every "|"; the first piece (trimmed) whose text before its first "=", in
// capitals, is the key gives the text after that "=" up to a second "=". "" when no piece has it.
QString ParamLineValue(const QString &commandLine, const QString &key);

// The working state that the parameter line gives.
struct ParamLineState {
    QString dataFolder;  // dbPath
    QString branchDatabase;  // dbFullName
    QString programFolder;  // VartoPath
    QString setId;  // SET_ID as a whole number written again
    QString studentAgm;  // AGM likewise; "" when it is empty or no whole number
    QString enrolmentId;  // ETHSIA_ID likewise
    QString user;  // USER
    QString programVersion;  // VartoVersion
    qint64 programInstance = 0;  // VartohInstance; 0 when it is no whole number
    QString commonDatabase;  // the data folder's COMMON.MDB
};

inline constexpr char kMissingParameters[] = "Missing Parameters Line";

// Reads the state from the command line. Raises platform::Error, whose description is what the
// operator is told before the program ends, when the line is empty ("Missing Parameters Line"),
// when SET_ID is empty or no whole number, or when dbFullName is empty.
ParamLineState ParamLineRead(const QString &commandLine);

// The display modes of the window's options: the field text and the capitals flag.
struct DisplayMode {
    const char *caption;  // UTF-8
    const char *fieldText;
    bool capitals;
};
inline constexpr DisplayMode kDisplayModes[] = {
    {"Όπως είναι στο Varto", "EPVNYMO,ONOMA,PATRVNYMO", false},
    {"Με κεφαλαία", "EPVNYMO,ONOMA,PATRVNYMO", true},
    {"Με τηλέφωνα", "EPVNYMO,ONOMA,THLEFVNA", false},
    {"Η διεύθυνση", "ODOS,POLH,TK", false},
};
// What the list shows when the window opens, though the first option shows as chosen.
inline constexpr char kStartFieldText[] = "epvnymo";

// Points the data source at the branch database: read only, with the installation's key.
void StudentSourceBind(platform::db::DataSource &data, const QString &branchDatabase);

// The lines of the set's students: every student (deleted or not) with a live membership of the
// set, once each, by the surname's search key and the first name. A line is, for every field of
// the student's row in the table's order whose name occurs in the field text (letter case aside),
// one blank and the field's value; in capitals when asked. The set reaches the query bound.
QStringList StudentListLines(platform::db::DataSource &data, const QString &setId, const QString &fieldText,
                             bool capitals);

// The window's background, drawn here: a staff of music across an evening sky, and the close
// mark in the top right corner.
QImage BackgroundPictureDraw(const QSize &size);

}  // namespace glimbo
