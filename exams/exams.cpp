/*
 * Makes the titles, documents and exam windows and returns them as plain QWidget pointers, so
 * callers need none of the dialogs' own headers.
 */
#include "exams/exams.h"

#include "exams/frmS_TemplateReports.h"
#include "exams/frmS_Titles.h"
#include "exams/frmStudExams.h"

namespace varto {

QWidget *TitlesFormCreate(QWidget *parent)
{
    return new frmS_Titles(parent);
}

QWidget *StudentDocumentsFormCreate(QWidget *parent)
{
    return new frmS_TemplateReports(parent);
}

QWidget *StudentExamsFormCreate(QWidget *parent)
{
    return new frmStudExams(parent);
}

}  // namespace varto
