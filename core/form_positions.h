#pragma once
// Where each operator left each dialog window, and the fonts that operators chose for single
// controls, both kept in the common database (FORMS and SYSTEM_Fonts). Each call opens the
// database for itself and closes it again; errors (a row held by another station, a database that
// fails) reach the calling load or unload handler.

#include <QString>

class QWidget;

namespace varto {

// save true: keeps the window's place, size, state and border style for the current operator
// (nothing when it is minimised; a place above or left of the screen is kept as 0). save false:
// puts the window back where the operator left it, pulled onto a screen when that place lies off
// every screen of this computer now; without a kept place a normal window is centred. MDI child
// windows are left alone. Sizes kept are the window's inner size, positions its outer corner, in
// twips.
void FormPositionKeep(QWidget *form, bool save);

// Keeps the control's font in the SYSTEM_Fonts row of the object name ("form.control"), when the
// table has such a row; it never adds one. An empty database path means the common database, and
// the caller's variable receives its path.
void FontStore(const QString &objectName, QWidget *control, QString &dbPath);

// Gives the controls of the form the fonts of their SYSTEM_Fonts rows (see FormApplyFontRows). An
// empty database path means the common database, and the caller's variable receives its path.
void FormApplyFonts(QWidget *form, QString &dbPath);

}  // namespace varto
