#pragma once
// Settings of the main program and the fields kept per operator and per computer.
//
// A setting is a named line of the common database: the global line of SYSTEM_ZQ, unless the
// current branch has its own line in SystemLocal, which then wins. Names compare without regard to
// case. The line's type letter converts its text: N number, B yes/no, D date, S text; only the
// small letter "s" also expands %DBPATH% (the data folder), %DBFULLNAME% (the branch database) and
// %COMMONAPPDATA%. Settings are read fresh on every call, so a change made on another computer is
// seen at the next read.

#include "platform/base/variant.h"

#include <QString>

namespace varto {

using platform::Variant;

// The setting's value converted by its type letter; Empty when no line has the name or its type
// letter is none of N, B, D, S. A text that its type cannot read ends the program.
Variant SettingGet(const QString &name);

// Writes the value as text into the global line and, when the current branch has its own line
// for the name, into that one as well (one write, so the two never disagree and the value read
// back is the value written). A setting is never created here: a name without any line is
// reported in the text log.
void SettingPut(const QString &name, const Variant &value);

// A field of the current operator's USERS row (by CurrentUserCode): its value, or, with a new
// value, the value as stored; "%ERROR%" when the row is missing (or, when writing, is locked by
// someone else).
Variant UserField(const QString &field);
Variant UserField(const QString &field, const Variant &value);

// The same for this computer's TERMINALS row (by TerminalName).
Variant TerminalField(const QString &field);
Variant TerminalField(const QString &field, const Variant &value);

}  // namespace varto
