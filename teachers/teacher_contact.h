#pragma once
// The current teacher's card, SMS phone, dialling and document folder on the teachers' window.
// The texts and the folder are made by widget-free functions of the teacher's values (the K_MASTER
// fields by name); TeacherContactConnect wires them to the window's pictures, the telephone label
// and the folder's pop-up menu.

#include "teachers/teacher_records.h"

#include <QString>

namespace varto {

class frmK_Main;

inline constexpr long kMsgTeacherFolderKept = 1048;     // the folder kept its old name (/&0/ new name, /&1/ old folder)
inline constexpr long kMsgTeacherFolderNotMade = 1049;  // the folder could not be made (/&0/ its path)

// The card's eleven lines, CR LF between them and none after the comments; Null reads as empty.
QString TeacherCardText(const TeacherValues &teacher);
// "surname name (father's name)".
QString TeacherCardTitle(const TeacherValues &teacher);

// What names the teacher's folder after the name: ", " + branch code + "." + teacher code +
// ".{VartoFS}".
QString TeacherFolderIdentity(const QString &branchDbFileName, qint32 teachCode);

// The teacher's document folder in TeacherFoldersPath, made ready (renamed after the teacher's
// current name, made when missing) and, with `open`, opened in the file browser. "" when the
// folder path is empty or the folder cannot be made (with a message); a rename refused because a
// file of the folder is held open keeps the old folder, says so and answers it.
QString TeacherFolderOpen(const TeacherValues &teacher, bool open = true);

// Opens the teacher's folder and starts the scanner saving into it; false (with a message) when
// there is no folder or the scanner cannot be started or does not show.
bool TeacherFolderScan(const TeacherValues &teacher);

// The teacher's SMS phone into the operator's SMS recipients (empty phone: its message).
bool TeacherSmsAdd(const TeacherValues &teacher);

// The current teacher of the window, every field of its list row; empty while the list is empty.
TeacherValues TeacherCurrent(const frmK_Main *window);

// Wires imgZoom, imgSMS, the telephone label Label1(3) and imgFolder with its pop-up menu.
void TeacherContactConnect(frmK_Main *window);

}  // namespace varto
