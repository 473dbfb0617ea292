#pragma once
// What the rest of the program reaches of the exams and titles: the degree titles window.

class QWidget;

namespace varto {

// The degree titles window (frmS_Titles) of the students' form's current student and enrolment,
// taken when it loads; a modal dialog, released when closed.
QWidget *TitlesFormCreate(QWidget *parent);

}  // namespace varto
