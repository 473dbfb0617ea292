#pragma once
// What the rest of the program reaches of the exams and titles: the degree titles window and the
// student documents window.

class QWidget;

namespace varto {

// The degree titles window (frmS_Titles) of the students' form's current student and enrolment,
// taken when it loads; a modal dialog, released when closed.
QWidget *TitlesFormCreate(QWidget *parent);

// The student documents window (frmS_TemplateReports): the Word templates of a folder, each made
// into a document of one enrolment. The caller sets, before showing it modally, its caption, the
// properties "FilePath" (the folder) and "FilePattern" (patterns separated by ";"), the text of
// its box txtMainQuery (the main query's SQL) and the property "MainQueryParameters" (the list of
// the query's values).
QWidget *StudentDocumentsFormCreate(QWidget *parent);

// The exam window (frmStudExams) of the students' form's current enrolment, taken when it loads; a
// modal dialog that writes one history line on save.
QWidget *StudentExamsFormCreate(QWidget *parent);


// The history of the card's chosen enrolment (frmS_History), the exams of its chosen general lesson
// (frmS_ExamYpmau) and the certificate of studies (frmS_Pistop): modal dialogs that read the
// students' form when they are made.
QWidget *HistoryFormCreate(QWidget *parent);
QWidget *GeneralExamsFormCreate(QWidget *parent);
QWidget *CertificateFormCreate(QWidget *parent);
}  // namespace varto
