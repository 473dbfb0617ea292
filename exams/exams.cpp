#include "exams/exams.h"

#include "exams/frmS_Titles.h"

namespace varto {

QWidget *TitlesFormCreate(QWidget *parent)
{
    return new frmS_Titles(parent);
}

}  // namespace varto
