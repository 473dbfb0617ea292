/*
 * Builds the printed lists of teachers and hands them to the report viewer, and writes one
 * teacher's students and groups to a text file that an outside program opens. The viewer prints
 * share one path: the choice of active teachers becomes an SQL fragment, the fragment goes into a
 * query on the branch database, and the query feeds a report. The text file goes through three
 * stages, from lines to numbered file to launcher, and a failure in the file stage comes back as
 * an empty path. TeacherListsConnect ties these functions to the window, whose choice is read at
 * the moment of the click.
 */
#include "teachers/teacher_lists.h"

#include "core/lookups.h"
#include "core/messages_counters.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/files.h"
#include "lib/form_helpers.h"
#include "lib/text_utils.h"
#include "platform/base/greek_format.h"
#include "platform/os/clock.h"
#include "platform/os/launcher.h"
#include "platform/report/recordset_source.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"
#include "reports/CR_K_KGEN.h"
#include "reports/CR_K_YPPO.h"
#include "reports/CR_R_LISTS2.h"
#include "shell/frmCRView.h"
#include "teachers/frmK_Main.h"

#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

namespace varto {

using platform::Variant;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

namespace {

QString textOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

// The rows of a stored text on the branch database, each as the texts of the named columns.
QList<QStringList> rowsOf(const BoundSql &q, const QStringList &columns)
{
    // The rows are copied into memory, so the connection can close on return. The texts stand in
    // the order of the columns argument, and callers pick them by that position.
    QList<QStringList> rows;
    Database db = OpenDB(State().BranchDBPath, false, false);
    for (Recordset rs = db.openRecordset(q.sql, RecordsetType::Snapshot, q.params); !rs.eof(); rs.moveNext()) {
        QStringList row;
        for (const QString &c : columns)
            row << textOf(rs.value(c));
        rows << row;
    }
    return rows;
}

// The hourglass from now until the returned guard ends (the viewer closed, or a failure).
auto hourglass()
{
    MousePointerSet(platform::ui::kPointerHourglass);
    // The caller must keep the guard in a named variable; a discarded result would end at once and
    // restore the pointer before the work starts. The guard sets the default pointer, not the one
    // shown before.
    return qScopeGuard([] { MousePointerSet(platform::ui::kPointerDefault); });
}

bool activeChosen(const frmK_Main *form)
{
    // Button 1 stands for the active teachers. The size test keeps the index in range, and with
    // fewer than two buttons the answer is false, which means all teachers.
    return form->obActive.size() > 1 && form->obActive[1]->isChecked();
}

}  // namespace

SqlFragment TeacherActivePart(bool activeOnly)
{
    // The fragment starts with AND, so it fits only after an existing condition in a WHERE clause.
    return activeOnly ? SqlFragment(" AND K_MA_ACTIVE ") : SqlFragment(" ");
}

BoundSql TeachersGeneralListSql(bool activeOnly)
{
    // The fixed NOT DELETED condition gives the optional AND part something to follow. The choice
    // is part of the text, so the parameter list stays empty.
    const SqlFragment sql = SqlFragment("SELECT * FROM K_MASTER WHERE (NOT DELETED) ") + TeacherActivePart(activeOnly) +
                            SqlFragment(" ORDER BY EPVNYMO_INDEX,ONOMA");
    return {sql.text(), {}};
}

void TeachersGeneralListPrint(bool activeOnly, QWidget *parent)
{
    const auto pointer = hourglass();
    auto report = CR_K_KGENCreate();
    // The subtitle is optional: a report without that object is still printed.
    if (auto *subtitle = report->object(QStringLiteral("txtSubtitle")))
        subtitle->setText(activeOnly ? QStringLiteral("Ενεργοί διδάσκοντες") : QStringLiteral("Όλοι οι διδάσκοντες"));
    const BoundSql q = TeachersGeneralListSql(activeOnly);
    Database db = OpenDB(State().BranchDBPath, false, true);
    Recordset rs = db.openRecordset(q.sql, RecordsetType::Snapshot, q.params);
    {
        // The viewer works on pointers to the report and the records. The inner block ends both
        // the viewer and the record source before the recordset and database beneath them are
        // closed.
        const platform::report::RecordsetSource records(rs);
        frmCRView view(parent);
        view.PrpPaperOrient = 2;
        view.PrpCaption = GetMessage(174);
        view.PrpReport = report.get();
        view.PrpRecSet = &records;
        view.exec();
    }
    rs.close();
    db.close();
}

void TeachersLabelsPrint(bool activeOnly, QWidget *parent)
{
    const auto pointer = hourglass();
    auto report = CR_R_LISTS2Create();
    ReportOnSqlShow(*report, GetMessage(149), GetSQL(115, {TeacherActivePart(activeOnly)}), parent);
}

void MinistryTeacherListPrint(long phrase, long message, bool activeOnly, QWidget *parent)
{
    const auto pointer = hourglass();
    const QString branch = State().BranchDBPath;
    // The arguments fill the stored text by position: the school first, then the active part.
    const BoundSql q = GetSQL(phrase, {Variant(qint64(State().CurrentSchoolID)), TeacherActivePart(activeOnly)});
    const QString heading = GetMessage(message);
    auto report = CR_K_YPPOCreate();
    // A missing institution row shows the reader's message and prints its error text.
    const QString school = textOf(GetField(branch, QStringLiteral("FIRMA"), QStringLiteral("1"), QStringLiteral("NAME1"), true));
    const QString director =
        textOf(GetField(branch, QStringLiteral("FIRMA"), QStringLiteral("1"), QStringLiteral("DIRECTOR_NAME"), true));
    // The texts are put into the report before it is shown. The heading serves twice, in the
    // report and as the viewer's caption.
    report->object(QString::fromLatin1(kYppoSchool))->setText(school);
    report->object(QString::fromLatin1(kYppoDirector))->setText(QStringLiteral("Διευθυντής: ") + director);
    report->object(QString::fromLatin1(kYppoHeading))->setText(heading);
    ReportOnSqlShow(*report, heading, q, parent);
}

QStringList StudentsGroupsLines(long teachCode, qint32 school, const QDateTime &now)
{
    // The rule is 80 characters wide, like the closing time line. The column widths stay within
    // it: 40 + 3 + 35 = 78 for students and 40 + 3 + 19 + 3 + 10 = 75 for groups.
    const QString rule(80, QLatin1Char('_'));
    const QString dashes(10, QLatin1Char('-'));
    const QString dot = QStringLiteral(".");
    const QString bar = QStringLiteral(" | ");
    const QList<SqlArg> args{Variant(qint64(teachCode)), Variant(qint64(school))};
    QStringList lines{TeacherNameGet(teachCode), rule, QString()};

    const QList<QStringList> students = rowsOf(GetSQL(32, args), {QStringLiteral("ONOMEPVN"), QStringLiteral("MAUHMA")});
    // An empty section drops its heading too. With neither students nor groups, five lines remain:
    // the teacher, a rule, a blank line, a rule and the time.
    if (!students.isEmpty()) {
        lines << dashes << QStringLiteral("Μαθητές") << dashes;
        for (const QStringList &s : students)
            lines << TextPadRight(s[0], 40, dot) + bar + TextPadRight(s[1], 35);
        lines << QString() << QString();
    }
    const QList<QStringList> groups =
        rowsOf(GetSQL(33, args), {QStringLiteral("Name"), QStringLiteral("MAUHMA"), QStringLiteral("Category")});
    if (!groups.isEmpty()) {
        lines << dashes << QStringLiteral("Groups") << dashes;
        for (const QStringList &g : groups)
            lines << TextPadRight(g[0], 40, dot) + bar + TextPadRight(g[1], 19, dot) + bar + TextPadRight(g[2], 10);
    }
    lines << rule << TextPadLeft(platform::formatDateTime(now), 80);
    return lines;
}

QString StudentsGroupsTextWrite(long teachCode)
{
    // The lines are complete before a file is created, so a failing query leaves no file in the
    // folder.
    const QStringList lines = StudentsGroupsLines(teachCode, State().CurrentSchoolID, platform::os::now());
    QString folder = State().ScrapFolderPath;
    QString stem = QStringLiteral("STGR");
    QString extension = QStringLiteral("TXT");
    const QString path = FileCreateNumbered(folder, stem, extension);
    // A failed creation shows as an empty path or as one ending in @ERROR; both become the empty
    // result that the caller tests.
    if (path.isEmpty() || path.endsWith(QLatin1String("@ERROR")))
        return QString();
    for (const QString &line : lines)
        if (!TextFileAppend(path, line)) {
            // One failed line spoils the whole file, so the partial file is deleted.
            FileKill(path);
            return QString();
        }
    return path;
}

void StudentsGroupsTextPrint(long teachCode, QWidget *parent)
{
    Q_UNUSED(parent);
    // The hourglass lives inside the lambda and is gone before a message box or the program
    // appears.
    const QString path = [teachCode] {
        const auto pointer = hourglass();
        return StudentsGroupsTextWrite(teachCode);
    }();
    if (path.isEmpty()) {
        platform::ui::messageBox(GetMessage(1202, {Variant(State().ScrapFolderPath)}), platform::ui::Buttons::Ok,
                                 platform::ui::Icon::Exclamation);
        return;
    }
    const QString program = ExtensionProgramGet(QStringLiteral("txt"));
    // A missing program and a failed start give the same message, which names the file. The file
    // stays, so it can still be opened by hand.
    if (program.isEmpty() || !platform::os::launcher().start({program, {path}, QString()}).started())
        platform::ui::messageBox(GetMessage(1203, {Variant(path)}), platform::ui::Buttons::Ok,
                                 platform::ui::Icon::Exclamation);
}

void TeacherListsConnect(frmK_Main *form)
{
    using platform::ui::connectHandler;
    // Finds a menu item by its object name; a name that matches none gives a null pointer.
    const auto item = [form](const char *name) {
        for (QAction *a : form->mnuPrintOutItems)
            if (a->objectName() == QLatin1String(name))
                return a;
        return static_cast<QAction *>(nullptr);
    };
    connectHandler(item("mnuKGen"), &QAction::triggered, form, "mnuKGen_Click",
                   [form] { TeachersGeneralListPrint(activeChosen(form), form); });
    // This list and the next run the same function and differ in the numbers of their stored text
    // and message.
    connectHandler(item("mnuYPPOTeachList"), &QAction::triggered, form, "mnuYPPOTeachList_Click",
                   [form] { MinistryTeacherListPrint(103, 116, activeChosen(form), form); });
    connectHandler(item("mnuGenTeachList"), &QAction::triggered, form, "mnuGenTeachList_Click",
                   [form] { MinistryTeacherListPrint(126, 175, activeChosen(form), form); });
    connectHandler(item("mnuKLabels"), &QAction::triggered, form, "mnuKLabels_Click",
                   [form] { TeachersLabelsPrint(activeChosen(form), form); });
    connectHandler(form->cmdPrintStudGroup, &QPushButton::clicked, form, "cmdPrintStudGroup_Click",
                   [form] { StudentsGroupsTextPrint(form->TeacherCode(), form); });
}

}  // namespace varto
