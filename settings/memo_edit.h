#pragma once
// One text field of one row, read and written by the memo editor (frmT_MemoEdit): the students'
// configuration text (M_MASTER.CONFIG, kept scrambled) and their printable comments
// (M_MASTER.Comments2, in plain).
//
// The table and the field are plain names and the row is chosen by "<key field>=<whole number>";
// anything else is refused before it reaches the database, and the number is bound. A scrambled
// field holds TextScramble of the text with the installation's memo key (the installation
// setting kMemoKeySetting, made on first use), never the key itself.

#include <QString>
#include <optional>

namespace varto {

// What the caller names: the database, the table, the field, the condition and whether the
// field is kept scrambled.
struct MemoTarget {
    QString database;
    QString table;
    QString field;
    QString whereClause;
    bool encrypt = false;
};

// The installation setting that holds the memo key (71 characters of the Windows Greek code page).
inline constexpr char kMemoKeySetting[] = "Database/MemoKey";

// True when the table and field are plain names and the condition is "<name>=<whole number>".
bool MemoTargetIsValid(const MemoTarget &target);

// The installation's memo key; one is made and kept when the installation has none yet. "" when
// it cannot be kept.
QString MemoKey();

// The text as stored in the field: blanks removed at both ends (line breaks and tabs stay).
QString MemoTextTrimmed(const QString &text);
// The first character that a scrambled field cannot hold: one that the Windows Greek code page
// lacks, or its unassigned last code (which would come back as code 0).
std::optional<QChar> MemoCharacterNotScrambled(const QString &text);

// The field's text as the editor shows it (Null as ""; unscrambled when asked); nullopt when the
// condition selects no row. A target that is not valid raises platform::Error.
std::optional<QString> MemoRead(const MemoTarget &target, const QString &key);

enum class MemoWrite { Stored, Locked, RowGone };
// Stores the trimmed text (scrambled when asked) in one write transaction that waits only a
// moment for another writer: Locked when the lock did not come, RowGone when the row is no
// longer there; nothing is written then.
MemoWrite MemoStore(const MemoTarget &target, const QString &text, const QString &key);

}  // namespace varto
