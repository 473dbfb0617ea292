#pragma once
// The report viewer: every report of the main program reaches the screen through it. The caller
// opens its records, prepares the report definition, sets the members, and shows the viewer
// modally; the records stay the caller's, who closes them after the viewer has closed.
//
//     frmCRView view(this);
//     view.PrpReport = &report;
//     view.PrpCaption = QStringLiteral("Κατάλογος μαθητών");
//     view.PrpRecSet = &records;
//     view.PrpPaperOrient = 2;                      // optional
//     view.CRViewer1()->setExportButtonVisible(false);  // optional, after the members
//     view.exec();
//
// The window loads when it is first shown or when its viewer control is first touched, and the
// load reads the members, so they are set before either. Each report gets a new viewer.

#include "lib/stored_sql.h"
#include "platform/report/record_source.h"
#include "platform/report/report.h"

#include <QDialog>
#include <QString>

namespace platform::report {
class ReportViewer;
}

namespace varto {

// The student list: the one report on which a click on a student's line opens that student in a
// new instance of the program.
inline constexpr const char *kStudentListReport = "CR_R_LISTS1";

class frmCRView : public QDialog {
public:
    explicit frmCRView(QWidget *parent = nullptr);
    ~frmCRView() override;

    platform::report::Report *PrpReport = nullptr;
    QString PrpCaption;
    // The records the report runs on; a database recordset comes through its record-source
    // adapter.
    const platform::report::RecordSource *PrpRecSet = nullptr;
    // 1 portrait, 2 landscape; any other value keeps the report's own orientation.
    short PrpPaperOrient = 0;

    // The viewer control. Touching it loads the window.
    platform::report::ReportViewer *CRViewer1();

    void Form_Load();
    void Form_Resize();
    void Form_Unload();
    // A click on a clickable object of the report, with the object's text for that line.
    void CRViewer1_Clicked(const QString &text);
    void CRViewer1_ExportButtonClicked(bool &UseDefault);
    void CRViewer1_PrintButtonClicked(bool &UseDefault);
    // Leaves the screen-only objects of the report shown out of what it produces next (true) or
    // brings them back (false).
    void ListReportObjectSuppress(bool flag);

    // The two display options that report callers switch off: the group tree of the old viewer
    // (its panel and its button). This viewer has no group tree, so there is nothing to hide; the
    // callers make this one call, after the members, where they switched them off.
    void GroupTreeOff() {}

    // Lays the report out again and shows it, after a change of the definition; a report that
    // cannot be laid out is reported to the operator.
    void ReportRefresh();

    bool isLoaded() const { return loaded_; }
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool isStudentList() const;
    void ReportFailureShow(const QString &failure);

    platform::report::ReportViewer *viewer_;
    bool loaded_ = false;
    bool unloaded_ = false;
};

// A report on the records of a statement: the records opened read-only on the branch database,
// the report shown in the viewer modally over `parent`, and the records and the database closed
// when the viewer closes. `groupTreeOff`: the viewer's two display options switched off, as some
// reports ask.
void ReportOnSqlShow(platform::report::Report &report, const QString &caption, const BoundSql &sql, QWidget *parent,
                     bool groupTreeOff = false);

}  // namespace varto
