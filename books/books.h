#pragma once
// What the rest of the program may use of the registry books: the book's window, which the main
// window opens modally under its command "Μαθητολόγια", and the printing of a built book, which
// the window's print command runs after the lines are built.

#include <QString>
#include <functional>

class QWidget;

namespace varto {

class frmR_Book1;

// The maker of the main window's command: a new book window.
QWidget *frmR_Book1Create(QWidget *parent);
// The book window while it is open; nullptr otherwise.
frmR_Book1 *BookFormInstance();

// Prints a built book from its work table (numbers, archive, the viewer, the index); true when
// the book was printed. The print command drops the work table afterwards, whatever happened.
// Without a procedure the command stops after the build.
using BookPrintProcedure = std::function<bool(frmR_Book1 &form, const QString &workTable)>;
void BookPrintProcedureSet(BookPrintProcedure procedure);
// The printing of a built book: its lines numbered and laid out, the semester's register numbers
// and the archived copy written in one transaction, then the book shown in the report viewer.
// False when it stopped (the message shown, nothing written).
bool BookPrint(frmR_Book1 &form, const QString &workTable);

// The maker of the main window's command "Μητρώο σπουδαστών": a new student register book window.
QWidget *frmR_TaxBookCreate(QWidget *parent);

// The operators' own list types, shown modally; a run takes the students of the list selection
// of the operator with this code (his LISTLINKS rows).
void UserReportsShow(QWidget *parent, const QString &userCode);

}  // namespace varto
