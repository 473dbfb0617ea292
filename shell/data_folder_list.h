#pragma once
// The folder list file "VartoDBs.txt" beside the program: one installation serving several data
// folders (a live one, a practice one) names them there, one "name = folder" line each. When the
// file exists the start-up lets the operator choose one of them (frmT_DBPath).
//
// The file is Windows Greek text; lines may end with CR LF, CR or LF. Each line is trimmed of
// blanks and empty lines are skipped; the name is the text before the first "=", the folder the
// text between the first and a second "=" (or the end), both trimmed. Only a folder that holds
// COMMON.MDB is offered. These messages come before any data folder (and so any message
// catalogue) is known, so their texts live here.

#include <QList>
#include <QString>

namespace varto {

inline constexpr char kDataFolderMissingMessage[] = "Έχει υποδειχθεί βάση δεδομένων η οποία δεν υπάρχει.";
inline constexpr char kDataFolderLineWithoutFolderMessage[] =
    "Η γραμμή του καταλόγου βάσεων δεδομένων δεν έχει τη μορφή «όνομα = φάκελος» και παραλείπεται:";
inline constexpr char kNoUsableDataFolderMessage[] =
    "Δεν έχουν δηλωθεί έγκυρες Βάσεις Δεδομένων. Το πρόγραμμα θα τερματιστεί";

struct DataFolderLine {
    enum class Kind {
        Usable,
        NoCommonDatabase,  // the folder holds no COMMON.MDB
        NoFolderPart,  // the line has no "="
    };
    Kind kind = Kind::Usable;
    QString name;
    QString folder;  // as written
    QString text;  // the line, trimmed
};

// The lines of the list file that are not empty, in file order. A file that is missing or cannot
// be read gives none.
QList<DataFolderLine> DataFoldersListRead(const QString &listPath);

// What the operator is told about a line that is not offered; "" for a usable line.
QString DataFolderLineMessage(const DataFolderLine &line);

}  // namespace varto
