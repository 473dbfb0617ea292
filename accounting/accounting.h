#pragma once
// What the rest of the program may use of the cash book and accounting area: the window of the
// document types of each school.

#include "accounting/frmT_InvoiceSchools.h"
