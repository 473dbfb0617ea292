#pragma once
// The reports of this area on the screen: the records of a statement opened read-only on the
// branch database, the report shown in the viewer modally over `parent`, and the records and the
// database closed when the viewer closes.

#include "lib/stored_sql.h"

#include <QString>

class QWidget;

namespace platform::report {
class Report;
}

namespace varto {

// `groupTreeOff`: the viewer's two display options switched off, as some reports ask.
void ReportOnSqlShow(platform::report::Report &report, const QString &caption, const BoundSql &sql, QWidget *parent,
                     bool groupTreeOff = false);

}  // namespace varto
