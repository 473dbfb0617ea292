#pragma once
// Gradmend1, the levels renaming program: the word "Δεξιοτεχνίας" (virtuosity) becomes
// "Διπλώματος" (diploma) in the text fields of the table LEVELS of every branch database of the
// installation (the databases of the record-adding program's list; the year archives are left
// alone). A database is renamed in one transaction, and only the texts that a word changes are
// written, so a second run changes nothing.

#include <QString>

namespace gradmend {

inline constexpr char kProgramTitle[] = "Gradmend1";
inline constexpr char kCaption[] = "KELSORIA -LEVELS EDIT-";

// The four replacements, in their order (the genitive first, so that no form is replaced twice),
// each of every occurrence with exact letter case.
QString LevelTextRenamed(const QString &text);

// Renames the text fields (not the long texts) of every row of LEVELS in the database; the number
// of values changed. A database without LEVELS raises the engine's error.
int LevelsRename(const QString &databasePath);

}  // namespace gradmend
