/*
 * Runs a statement and shows a report on its records while they are still open, which is why the
 * recordset and the database are closed only after the viewer returns.
 */
#include "accounting/report_show.h"

#include "core/working_state.h"
#include "lib/db_access.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/report/recordset_source.h"
#include "shell/frmCRView.h"

namespace varto {

void ReportOnSqlShow(platform::report::Report &report, const QString &caption, const BoundSql &sql, QWidget *parent,
                     bool groupTreeOff)
{
    platform::db::Database db = OpenDB(State().BranchDBPath, false, true);
    platform::db::Recordset rs = db.openRecordset(sql.sql, platform::db::RecordsetType::Snapshot, sql.params);
    {
        // The viewer holds pointers to the source and the report. This block destroys the viewer
        // first, then the source, before the recordset is closed.
        const platform::report::RecordsetSource records(rs);
        frmCRView view(parent);
        view.PrpCaption = caption;
        view.PrpReport = &report;
        view.PrpRecSet = &records;
        if (groupTreeOff)
            view.GroupTreeOff();
        view.exec();
    }
    rs.close();
    db.close();
}

}  // namespace varto
