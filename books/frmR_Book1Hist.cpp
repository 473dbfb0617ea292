#include "books/frmR_Book1Hist.h"

namespace varto {

void frmR_Book1HistShow(frmR_Book1 &)
{
}

}  // namespace varto
