#include "exams/exams.h"

#include "exams/frmS_TemplateReports.h"
#include "exams/frmS_Titles.h"

namespace varto {

QWidget *TitlesFormCreate(QWidget *parent)
{
    return new frmS_Titles(parent);
}

QWidget *StudentDocumentsFormCreate(QWidget *parent)
{
    return new frmS_TemplateReports(parent);
}

}  // namespace varto
