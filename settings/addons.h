#pragma once
// Add-on programs of the student sets, without widgets. Each add-on lives in its own folder of the
// data folder's ACTIONS folder and is described by a *.DRC file in ACTIONS itself: Windows Greek
// text, one "key=value" a line, of which ProgName, Usage, ProgDir, Image and Exename are read. An
// add-on is started with one argument, the add-on parameter line: nine "key=value" pairs joined by
// "|", which tells it where the data are, which set and member are chosen and who works.
//
// What a description names is checked before anything runs: ProgDir and Exename (and Image) must
// each be one plain name, and the program, followed through any links, must be an executable
// ordinary file inside ACTIONS. It starts through the launcher from an argument list, never a
// shell, so nothing in the parameter line can change what runs.

#include <QString>
#include <QStringList>

namespace varto {

inline constexpr long kMsgAddOnStartAsk = 215;  // follows the add-on's Usage in the question
inline constexpr long kMsgAddOnNameNotPlain = 1620;  // "/&0/" the name as written
inline constexpr long kMsgAddOnProgramMissing = 1621;  // "/&0/" the program's path
inline constexpr long kMsgAddOnProgramRefused = 1622;  // "/&0/" the program's path
inline constexpr long kMsgAddOnStartFailed = 1623;  // "/&0/" the program's path

// The description files of the add-on folder (full paths), in the order the folder lists them:
// "*.DRC" in any letter case, hidden ones left out. Empty without the folder or without files.
QStringList AddOnDescriptionFiles(const QString &actionsFolder);

// The value of the key in the description file, read afresh: the first line (trimmed of blanks)
// whose text before its first "=" is the key in any letter case gives the text after that "=" up
// to a second "=". "" when no line has the key. An unreadable file raises error 53.
QString AddOnDescriptionValue(const QString &key, const QString &descriptionFile);

struct AddOnParameters {
    QString dbPath;  // the data folder
    QString dbFullName;  // the branch database
    QString vartoPath;  // the program folder
    QString setId;
    QString agm;  // "" when the set has no member
    QString ethsiaId;  // "" when the set has no member
    QString user;
    QString vartoVersion;  // "major.minor.revision" without leading zeros
    QString vartohInstance;  // the process number
};
// The parameters of the moment from the working state, the program and the given choice.
AddOnParameters AddOnParametersNow(const QString &setId, const QString &agm, const QString &ethsiaId);
// "dbPath=…|dbFullName=…|VartoPath=…|SET_ID=…|AGM=…|ETHSIA_ID=…|USER=…|VartoVersion=…|VartohInstance=…"
QString AddOnParameterLine(const AddOnParameters &p);

// The program that an add-on's ProgDir and Exename name, as it will be started (links resolved).
// Raises the error to show (its number, and its description from the catalogue) when a name is
// not one plain name (52), the program is missing (53), or it lies outside the add-on folder or is
// no executable ordinary file (70).
QString AddOnProgramCheck(const QString &actionsFolder, const QString &progDir, const QString &exeName);
// The picture file of a button by the same rule (any readable ordinary file inside the folder);
// "" when there is none, so the default picture serves.
QString AddOnImagePath(const QString &actionsFolder, const QString &progDir, const QString &image);

// Starts the checked program with the parameter line as its one argument, without waiting, and
// writes the start to the text log; a start that the system refuses raises error 5.
void AddOnLaunch(const QString &program, const QString &parameterLine);

// "Error <number>", CR LF and the description: what the operator is shown of a failed start.
QString AddOnErrorText(int number, const QString &description);

}  // namespace varto
