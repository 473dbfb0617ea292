/*
 * Takes a filled work table through to a printed and archived registry book. The title, totals and
 * print date are built first and put into a report template shared by the whole run; then the
 * lines are numbered and laid out, so that AM, AA and the page are in the work table before it is
 * archived. The archive's answer gives the book its number, which goes into the report just before
 * it is shown. Stops on the way show a message and end the print, while a failing index print
 * leaves the finished book as it is.
 */
#include "books/book_print.h"

#include "books/book_index.h"
#include "books/books.h"
#include "books/frmR_Book1.h"
#include "core/messages_counters.h"
#include "core/phrase_counts.h"
#include "core/settings.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/numbers_dates.h"
#include "lib/registry.h"
#include "lib/text_utils.h"
#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/db/prepared_query.h"
#include "platform/db/recordset.h"
#include "platform/report/layout.h"
#include "platform/report/recordset_source.h"
#include "platform/report/report.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"
#include "reports/CR_YPPOBook.h"
#include "shell/frmCRView.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <cmath>

namespace varto {

using platform::Variant;
using platform::db::Database;
using platform::db::PreparedQuery;
using platform::db::Recordset;
using platform::db::RecordsetType;
using platform::report::Report;
using platform::ui::Buttons;
using platform::ui::Icon;
using platform::ui::messageBox;

namespace {

QString textOf(const Variant &v)
{
    return NullToDefault(v).toString();
}

void textSet(Report &report, const char *object, const QString &text)
{
    report.object(QString::fromLatin1(object))->setText(text);
}

// A whole number of a setting, or nothing.
std::optional<int> wholeSetting(const char *name)
{
    const Variant v = SettingGet(QString::fromLatin1(name));
    if (v.isEmpty() || v.isNull())
        return std::nullopt;
    bool ok = false;
    // A decimal comma is accepted, so "12,0" gives 12, while "12,5" or "12 mm" gives nothing. The
    // bound of 1e9 keeps the conversion to int in range.
    const double d = QString(v.toString()).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || d != std::floor(d) || std::abs(d) > 1e9)
        return std::nullopt;
    return int(d);
}

}  // namespace

QString BookTitle(bool supplementary, bool semesterA, const QString &schoolYear)
{
    return (supplementary ? QStringLiteral("Συμπληρωματικό ") : QString()) + QStringLiteral("Μαθητολόγιο ") +
           (semesterA ? QStringLiteral("Α'") : QStringLiteral("Β'")) + QStringLiteral(" εξαμήνου ") + schoolYear;
}

// The suffixes begin with a comma because they continue the order list that stored SQL 64 already
// has. The alphabetical choice wins when both flags are set, and the enrolment date HMEG is the
// order when neither is.
SqlFragment BookOrderSuffix(bool alphabetical, bool byClass)
{
    if (alphabetical)
        return SqlFragment(" ,NAME_INDEX");
    if (byClass)
        return SqlFragment(" ,CLASSORDER, NAME_INDEX");
    return SqlFragment(" ,HMEG");
}

// Two lessons with 12 and 8 lines give two dotted rows ending in 12 and 8, the rule, and a total
// row ending in 20. The total is summed here from the same rows, so it agrees with what is printed
// above it. An empty result still gives the rule and a total of 0.
QString BookSumTextBuild(const QString &workTable)
{
    Database work = OpenDB(State().WorkDBPath, false, false);
    const BoundSql q = GetSQL(102, {SqlFragment::identifier(workTable)});
    QString text;
    qint64 total = 0;
    for (const QList<Variant> &row : PreparedQuery(work, q.sql).rows(q.params)) {
        const qint64 count = NullToDefault(row.value(1)).toInt();
        text += TextPadRight(textOf(row.value(0)), 50, QStringLiteral(".")) + QString::number(count) + QLatin1Char('\r');
        total += count;
    }
    return text + QString(60, QLatin1Char('_')) + QLatin1Char('\r') + TextPadRight(QStringLiteral("Σύνολο"), 50, QStringLiteral(".")) +
           QString::number(total);
}

// The day name comes from Qt's Greek locale but the month name from AS_MONTHS, because the date
// needs the genitive form kept there. Callers must test for the empty text.
QString BookPrintDateText(const QDate &date)
{
    Database branch = OpenDB(State().BranchDBPath, false, false);
    const QList<QList<Variant>> month =
        PreparedQuery(branch, QStringLiteral("SELECT GMonthName FROM AS_MONTHS WHERE MonthNO = ?")).rows({qint64(date.month())});
    if (month.isEmpty() || textOf(month.first().value(0)).trimmed().isEmpty())
        return QString();
    const QLocale greek(QLocale::Greek, QLocale::Greece);
    return greek.dayName(date.dayOfWeek(), QLocale::LongFormat) + QStringLiteral(", ") + QString::number(date.day()) +
           QLatin1Char(' ') + textOf(month.first().value(0)).trimmed() + QLatin1Char(' ') + QString::number(date.year());
}

Report &BookReport()
{
    // Created at the first call and kept to the end of the run; the heights, picture and texts of
    // one print are therefore still there when the next one starts.
    static std::unique_ptr<Report> report = CR_YPPOBookCreate();
    return *report;
}

bool BookReportLineHeightSet(Report &report)
{
    const std::optional<int> h = wholeSetting("YppoBookStudentsLineHeight");
    // The range is checked before any object is touched, so a refused value leaves the template
    // with its former height.
    if (!h || *h < 10 || *h > 100) {
        messageBox(QStringLiteral("Η τιμή στο YppoBookStudentsLineHeight είναι εκτός ορίων"), Buttons::Ok);
        return false;
    }
    platform::report::ReportObject *bottom = report.object(QString::fromLatin1(kBookLineBottom));
    // The section holds the line itself and the bottom text under it. At 10 mm (about 567 twips)
    // and a bottom text of 200, the section and the fields become about 767 high and the bottom
    // text starts at about 567.
    const int height = MmToTwips(Variant(*h)) + bottom->height();
    report.section(QString::fromLatin1(kBookLineSection))->setHeight(height);
    for (const QString &field : BookLineFieldNames())
        report.object(field)->setHeight(height);
    bottom->setTop(height - bottom->height());
    return true;
}

// Chooses between two rows of the same six columns: the school's own, or the institution's when no
// school is given or the school's NAME1 is blank. A school id that is not in SCHOOLS is an error
// and does not fall back to the institution. Both ways of failing return before a header text is
// set, but after the line height has been handled.
QString BookReportHeaderSet(Report &report, qint32 bookSchoolId)
{
    BookReportLineHeightSet(report);
    Database branch = OpenDB(State().BranchDBPath, false, false);
    const QString fields = QStringLiteral("SELECT NAME1, NAME2, ADDRESS, PHONES, ADEIA, DIRECTOR_NAME FROM ");
    QList<Variant> row;
    if (bookSchoolId != 0) {
        const QList<QList<Variant>> school = PreparedQuery(branch, fields + QStringLiteral("SCHOOLS WHERE SCHOOL_ID = ?")).rows({qint64(bookSchoolId)});
        if (school.isEmpty())
            return QStringLiteral("η σχολή με κωδικό %1").arg(bookSchoolId);
        if (!TextTrim(textOf(school.first().value(0))).isEmpty())
            row = school.first();
    }
    if (row.isEmpty()) {
        const QList<QList<Variant>> firma = PreparedQuery(branch, fields + QStringLiteral("FIRMA ORDER BY rowid LIMIT 1")).rows({});
        if (firma.isEmpty())
            return QStringLiteral("η γραμμή των στοιχείων του φορέα (FIRMA)");
        row = firma.first();
    }
    textSet(report, kBookProgramText, textOf(SettingGet(QStringLiteral("PrName"))) + QLatin1Char(' ') + ProgramVersionText());
    textSet(report, kBookNameCopyText, report.object(QString::fromLatin1(kBookNameText))->text());
    const char *objects[] = {kBookNameText, kBookName2Text, kBookAddressText, kBookPhonesText, kBookLicenceText, kBookDirectorText};
    // The objects stand in the same order as the columns of the SELECT (NAME1, NAME2, ADDRESS,
    // PHONES, ADEIA, DIRECTOR_NAME); a change to one list needs the same change in the other.
    for (int i = 0; i < 6; ++i)
        textSet(report, objects[i], textOf(row.value(i)));
    return QString();
}

void BookReportPictureSet(Report &report)
{
    platform::report::ReportObject *picture = report.object(QString::fromLatin1(kBookPicture));
    // Hidden first and shown again only at the end, so an early return for a blank name, a missing
    // file or an image that does not load cannot leave the picture of an earlier print in view.
    picture->setSuppressed(true);
    const QString name = textOf(SettingGet(QStringLiteral("YBPFileName"))).trimmed();
    if (name.isEmpty())
        return;
    const QString path = QDir(State().PicturesFolderPath).filePath(name);
    if (!QFileInfo(path).isFile() || !picture->loadImage(path))
        return;
    QRect r = picture->rect();
    // A width or height must be above 0 to count, while a left or top of 0 is a real position at
    // the edge. So YBPWidth = 0 keeps the present width, but YBPLeft = 0 moves the picture to the
    // left edge.
    const auto place = [](const char *setting, int current) {
        const std::optional<int> v = wholeSetting(setting);
        return v && *v > 0 ? *v : current;
    };
    const auto offset = [](const char *setting, int current) {
        const std::optional<int> v = wholeSetting(setting);
        return v && *v >= 0 ? *v : current;
    };
    r = QRect(offset("YBPLeft", r.left()), offset("YBPTop", r.top()), place("YBPWidth", r.width()), place("YBPHeight", r.height()));
    picture->setRect(r);
    picture->setSuppressed(false);
}

// Makes two passes over one recordset: the first writes AM and AA, the second writes the pages
// once the layout knows them. Both passes and the layout go through the same ordered rows, which
// is what ties a row index to its page. One transaction covers all the writes, committed after the
// last page is stored.
BookNumberedLines BookLinesNumber(const QString &workTable, const SqlFragment &orderSuffix, Report &report,
                                  const BookProgress &progress)
{
    Database work = OpenDB(State().WorkDBPath, false, false);
    const BoundSql q = GetSQL(64, {SqlFragment::identifier(workTable), orderSuffix});
    Recordset rs = work.openRecordset(q.sql, RecordsetType::Dynaset, q.params);
    BookNumberedLines out;
    platform::db::Transaction t(work);
    int count = 0;
    if (!rs.eof()) {
        // The last row is visited before the count is read, so that it covers the whole set and
        // the progress can show a true total from the first line.
        rs.moveLast();
        count = rs.recordCount();
        rs.moveFirst();
    }
    qint32 am = 0, aa = 0;
    QString lesson;
    for (int position = 1; !rs.eof(); rs.moveNext(), ++position) {
        const QString current = textOf(rs.value(QStringLiteral("MAUHMA")));
        // Only the previous line's lesson is compared, so the order must keep the lines of a
        // lesson together. Lines of lessons X, X, Y get AM 1, 2, 3 and AA 1, 2, 1.
        if (position > 1 && current != lesson)
            aa = 0;  // every lesson numbers its lines from 1
        lesson = current;
        ++am;
        ++aa;
        rs.edit();
        rs.setValue(QStringLiteral("AM"), qint64(am));
        rs.setValue(QStringLiteral("AA"), qint64(aa));
        rs.update();
        // The same numbers are collected for the archive step, which receives them through
        // BookArchiveInput, keyed by INSTANCE_ID.
        out.numbers.append(BookLineNumbers{rs.value(QStringLiteral("INSTANCE_ID")), am, aa});
        if (progress)
            progress(position, count, QString::number(am) + QStringLiteral(" - ") + textOf(rs.value(QStringLiteral("NAME"))));
    }
    // The numbering loop leaves the recordset past its end; the layout has to start from the first
    // line. An empty set has no first row to move to.
    if (count > 0)
        rs.moveFirst();
    out.records = std::make_unique<platform::report::RecordsetSource>(rs);
    const std::shared_ptr<platform::report::Document> doc = platform::report::layoutReport(report, out.records.get());
    out.pages = doc->pageCount();
    for (int row = 0; row < count; ++row) {
        // Rows are counted from 0 here and in pageOfRow, while pages count from 1; a row without a
        // page gets a null PAGENO.
        rs.setAbsolutePosition(row);
        rs.edit();
        const int page = doc->pageOfRow(row);
        rs.setValue(QStringLiteral("PAGENO"), page > 0 ? Variant(qint64(page)) : Variant::null());
        rs.update();
    }
    rs.close();
    t.commit();
    return out;
}

// ---- the print command's printing ----

bool BookPrint(frmR_Book1 &form, const QString &table)
{
    platform::ui::PointerScope hourglass;
    // the history's choice of a parent serves one print, whatever its end
    struct ParentReset {
        QLabel *label;
        // Runs at every way out, exceptions included, so a parent chosen for this print cannot
        // attach the next supplementary book to it.
        ~ParentReset() { label->setText(QStringLiteral("-1")); }
    } parentReset{form.lblParentTableID};
    const auto stop = [](long message, const QList<Variant> &params = {}) {
        messageBox(GetMessage(message, params), Buttons::Ok, Icon::Exclamation);
        return false;
    };
    const WorkingState &s = State();
    const bool semesterA = form.Option1[0]->isChecked();
    const bool supplementary = form.BookIsSupplementary;
    const QString title = BookTitle(supplementary, semesterA, form.BookSchoolYear);
    const QString sumText = BookSumTextBuild(table);
    const SqlFragment suffix = BookOrderSuffix(form.Option1[2]->isChecked(), form.Option1[3]->isChecked());
    const QDate printDate = form.DTPicker1[4]->date();
    const QString printDateText = BookPrintDateText(printDate);
    // Tested before the shared report is changed and before anything is numbered or archived.
    if (printDateText.isEmpty())
        return stop(kMsgBookRowMissing, {Variant(QStringLiteral("ο μήνας %1 στον πίνακα των μηνών (AS_MONTHS)").arg(printDate.month()))});
    if (!form.Cr_YPPOBookHeader())
        return false;
    Report &report = BookReport();
    report.setTitle(title);
    // Blanked because the template still holds the number of the previous print; the real one is
    // set after archiving.
    textSet(report, kBookNumberText, QString());
    textSet(report, kBookTitleText, title);
    textSet(report, kBookSumText, sumText);
    textSet(report, kBookPrintDateText, printDateText);
    textSet(report, kBookDatabasePathText, s.WorkDBPath);
    textSet(report, kBookTableNameText, table);
    BookReportPictureSet(report);

    BookArchiveInput in;
    if (!supplementary) {
        // Only a main book may clear register numbers. The deciding date is the end of the
        // enrolment period in semester A and the end of the promotion period in semester B. When
        // clearing is not allowed the user is told, and the print goes on.
        in.clearNumbers = BookRegisterNumbersResetAllowed(semesterA ? form.DTPicker1[1]->date() : form.DTPicker1[3]->date(),
                                                          form.BookSchoolYear);
        if (!in.clearNumbers)
            messageBox(GetMessage(222), Buttons::Ok, Icon::Information, GetMessage(223));
    }
    BookNumberedLines lines = BookLinesNumber(table, suffix, report, [&form](int position, int count, const QString &text) {
        form.BookProgressShow(position, count, text);
    });
    in.workTable = table;
    in.orderSuffix = suffix;
    in.title = title;
    in.sumText = sumText;
    in.printDateText = printDateText;
    in.semesterA = semesterA;
    in.supplementary = supplementary;
    in.allSchools = form.Check1[0]->isChecked();
    in.enrolledFrom = form.DTPicker1[0]->date();
    in.enrolledTo = form.DTPicker1[1]->date();
    in.promotedFrom = form.DTPicker1[2]->date();
    in.promotedTo = form.DTPicker1[3]->date();
    in.schoolYear = form.BookSchoolYear;
    in.schoolId = form.BookSchoolID;
    bool parentOk = false;
    in.parentId = form.lblParentTableID->text().toInt(&parentOk);
    // A label that is no whole number counts as no chosen parent, the same -1 that the label is
    // reset to.
    if (!parentOk)
        in.parentId = -1;
    in.lines = lines.numbers;
    // Needs the collected numbers and the stored pages, so it comes after BookLinesNumber. Any
    // status but Archived ends the print here, before the log entry and the viewer.
    const BookArchiveResult r = BookArchiveSave(in);
    switch (r.status) {
    case BookArchiveStatus::Archived:
        break;
    case BookArchiveStatus::MainBookExists:
        return stop(258, {Variant(semesterA ? QStringLiteral("A") : QStringLiteral("B")), Variant(form.BookSchoolYear),
                          Variant(SchoolNameGet(form.BookSchoolID))});
    case BookArchiveStatus::ParentMissing:
        return stop(kMsgBookRowMissing, {Variant(QStringLiteral("το μαθητολόγιο αρ. %1 που συμπληρώνεται").arg(in.parentId))});
    case BookArchiveStatus::InvalidName:
        return stop(kMsgBookTableNameInvalid, {Variant(r.tableName)});
    case BookArchiveStatus::Busy:
        return stop(kMsgBookDatabasesBusy);
    }
    UserActionLog(QStringLiteral("YPPO Book Created: ") + r.tableName, QStringLiteral("No Query"), false);

    // A main book shows its id alone, such as 57; a supplementary one also names its parent, as in
    // "57 συμ/κό του 41".
    textSet(report, kBookNumberText,
            supplementary ? QString::number(r.id) + QStringLiteral(" συμ/κό του ") + QString::number(r.parentId) : QString::number(r.id));
    frmCRView view(&form);
    view.PrpCaption = title;
    view.PrpReport = &report;
    // The viewer gets a plain pointer to the records, so lines must live until exec returns.
    view.PrpRecSet = lines.records.get();
    view.PrpPaperOrient = 2;
    view.exec();
    // the book is printed and archived whatever becomes of its index
    try {
        BookIndexPrint(table);
    } catch (const platform::Error &e) {
        messageBox(e.description(), Buttons::Ok, Icon::Exclamation);
    }
    return true;
}

}  // namespace varto
