/*
 * Describes a finished selection in words and delivers its output from the LISTLINKS rows stored
 * under the operator's code. ListOutputRun handles labels, the printed list and certificates
 * itself and hands any other output to ListKeepOutputRun. For its own three it asks its questions,
 * sets up a shared report, opens a snapshot of the rows and shows both in the viewer. The reports
 * outlive a print, so a run has to set again the texts and suppressed parts it changes. Pointers
 * and callbacks lent to a report must be taken back before the recordsets and the database behind
 * them go.
 */
#include "lists/list_output.h"

#include "lists/list_keep.h"

#include "core/core_log_hook.h"
#include "core/messages_counters.h"
#include "core/school_calendar.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "platform/base/dates.h"
#include "platform/base/greek_format.h"
#include "platform/db/database.h"
#include "platform/db/prepared_query.h"
#include "platform/db/recordset.h"
#include "platform/report/recordset_source.h"
#include "platform/report/report.h"
#include "platform/ui/prompts.h"
#include "reports/CR_R_CERT.h"
#include "reports/CR_R_LISTS1.h"
#include "reports/CR_R_LISTS2.h"
#include "shell/frmCRView.h"

#include <QHash>
#include <QLocale>
#include <memory>

namespace varto {

using platform::Variant;
using platform::db::Database;
using platform::db::PreparedQuery;
using platform::db::Recordset;
using platform::db::RecordsetType;
using platform::report::Report;
using platform::report::ReportObject;
using platform::report::RecordsetSource;
using platform::ui::Buttons;
using platform::ui::Icon;
using platform::ui::messageBox;

namespace {

const QString kResultsCaption = QStringLiteral("Αποτελέσματα αναζήτησης");

QString shortDate(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Null and empty both become an empty text, so callers can join or show the result without testing
// it first.
QString textOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

bool settingOn(const char *name)
{
    return SettingGet(QString::fromLatin1(name)).toBool();
}

double settingNumber(const char *name)
{
    const Variant v = SettingGet(QString::fromLatin1(name));
    bool ok = false;
    const double d = v.toString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? d : 0;
}

// Unreadable text and an impossible date both give nothing, which CertificatePeriodAsk takes as
// the end of the dialogue.
std::optional<QDate> typedDate(const QString &text)
{
    const std::optional<QDateTime> d = platform::readDayMonthYear(text.trimmed());
    if (!d || !d->date().isValid())
        return std::nullopt;
    return d->date();
}

// Letter case and spacing are levelled here, so that they do not decide whether ListOrderingOf
// recognises a bound value.
QString squeezed(const QString &text)
{
    QString t = text.trimmed().toUpper();
    TextSqueezeSpaces(t);
    return t;
}

// The place of a line in the printed order, as text that sorts as the lines print: the group
// (sort text or debt, downwards) and the student (surname, name in search form, number).
QString runKeyExpression(ListOrdering::Kind kind)
{
    // The char(1) separators sort below printable characters, so a short surname comes before a
    // longer one that begins with it. The number is padded to 12 digits because the key is
    // compared as text: 000000000009 comes before 000000000010. A student without an M_MASTER row
    // makes the subquery, and with it the whole joined key, NULL.
    const QString student = QStringLiteral(
        "(SELECT TextGreekUpper(IFNULL(M.EPVNYMO, '')) || char(1) || TextGreekUpper(IFNULL(M.ONOMA, '')) || char(1) || "
        "printf('%012d', CAST(M.AGM AS INTEGER)) FROM M_MASTER AS M WHERE M.AGM = LISTLINKS.AGM LIMIT 1)");
    switch (kind) {
    case ListOrdering::BySortText: return QStringLiteral("IFNULL(SORTTEXT, '') || char(2) || ") + student;
    case ListOrdering::ByDebt:
        // Subtracting from a large constant turns the order round, and the fixed width makes text
        // order equal number order. A DEBT of 250 gives 00099999999750.00 and a DEBT of 0 gives
        // 00100000000000.00, so the larger debt prints first. NULL counts as 0.
        return QStringLiteral("printf('%017.2f', 100000000000 - IFNULL(DEBT, 0)) || char(2) || ") + student;
    case ListOrdering::ByStudent: break;
    }
    return student;
}

}  // namespace

// The fixed width makes the values that CriteriaTextBuild joins on start at the same distance from
// their captions.
QString CriteriaCaption(long messageId)
{
    QString text = GetMessage(messageId);
    TextSqueezeSpaces(text);
    return text.left(40).leftJustified(40, QLatin1Char(' '));
}

void CriteriaTextAppend(QString &criteriaText, const QString &text)
{
    criteriaText += text;
}

// The caller's text is both extended and returned, so a second call with the same string adds the
// description again.
QString CriteriaTextBuild(const ListCriteria &c, QString &criteriaText)
{
    const WorkingState &s = State();
    if (!c.allSchools) {
        const Variant name = GetField(s.BranchDBPath, QStringLiteral("SCHOOLS"),
                                      QStringLiteral("SCHOOL_ID=") + QString::number(s.CurrentSchoolID),
                                      QStringLiteral("NAME"), false);
        CriteriaTextAppend(criteriaText, GetMessage(65, {Variant(textOf(name))}));
    } else {
        CriteriaTextAppend(criteriaText, CriteriaCaption(66));
    }
    // The locale is fixed so that month names come out in Greek whatever the machine's own
    // settings are.
    const QLocale greek(QLocale::Greek, QLocale::Greece);
    const QString words = QStringLiteral("d, MMMM yyyy");
    for (int k = 0; k < kCriteriaCount; ++k) {
        if (!c.lit[size_t(k)])
            continue;
        // Caption numbers follow the criterion's index, so index 3 takes message 55; the constants
        // and the message numbers can only be reordered together. The groups criterion overrides
        // this with 63 when the groups are excluded and 64 when they are required.
        long caption = 52 + k;
        QString value;
        switch (k) {
        case kCritFirstName: value = c.firstName.trimmed(); break;
        case kCritSurname: value = c.surname.trimmed(); break;
        case kCritBirthDate: value = shortDate(c.birthFrom) + QStringLiteral(" - ") + shortDate(c.birthTo); break;
        case kCritEnrolDate: value = shortDate(c.enrolledFrom) + QStringLiteral(" - ") + shortDate(c.enrolledTo); break;
        case kCritSpecialLessons: value = c.specialLessons.trimmed(); break;
        case kCritClasses: value = c.classes.trimmed(); break;
        case kCritYearOfStudy: value = c.yearComparison + c.yearText; break;
        case kCritTeacher: value = c.teacherShown; break;
        case kCritGeneralLessons: value = c.generalLessons.trimmed(); break;
        case kCritOwing:
            value = greek.toString(c.debtFrom, words) + QStringLiteral(" - ") + greek.toString(c.debtTo, words);
            break;
        case kCritStatus: value = c.status; break;
        case kCritGroups:
            caption = c.groupsExclude ? 63 : 64;
            value = c.groups;
            break;
        }
        CriteriaTextAppend(criteriaText, CriteriaCaption(caption) + value);
    }
    CriteriaTextAppend(criteriaText, GetMessage(c.anyCriterion ? 50 : 49));
    CriteriaTextAppend(criteriaText, GetMessage(70, {Variant(c.sortShown)}));
    return criteriaText;
}

// The bound value is only compared, as a whole, and never passed into SQL. An unknown value still
// yields a usable ordering, and `known` lets StudentListPrint log it.
ListOrdering ListOrderingOf(const QString &setWord)
{
    const QString w = squeezed(setWord);
    if (w == QLatin1String("ORDER BY M_MASTER.EPVNYMO_INDEX, M_MASTER.ONOMA"))
        return {ListOrdering::ByStudent, true};
    if (w == QLatin1String("ORDER BY LISTLINKS.SORTTEXT, M_MASTER.EPVNYMO_INDEX, M_MASTER.ONOMA"))
        return {ListOrdering::BySortText, true};
    if (w == QLatin1String("ORDER BY LISTLINKS.DEBT DESC, M_MASTER.EPVNYMO_INDEX, M_MASTER.ONOMA"))
        return {ListOrdering::ByDebt, true};
    return {ListOrdering::ByStudent, false};
}

std::optional<CertificatePeriod> CertificatePeriodAsk()
{
    const Variant proposed = SettingGet(QStringLiteral("SchoolYearStartDate"));
    bool ok = false;
    const QDateTime offered = proposed.toDateTime(&ok);
    // A setting that does not read as a date is offered as its raw text, for the operator to
    // correct.
    const QString first = platform::ui::inputBox(GetMessage(133), GetMessage(135),
                                                 ok ? shortDate(offered.date()) : textOf(proposed));
    const std::optional<QDate> start = typedDate(first);
    if (!start)
        return std::nullopt;
    // The proposed end is the last day of a full year: a start of 01/09/2023 proposes 31/08/2024.
    const QString second =
        platform::ui::inputBox(GetMessage(134), GetMessage(136), shortDate(start->addYears(1).addDays(-1)));
    const std::optional<QDate> end = typedDate(second);
    if (!end)
        return std::nullopt;
    return CertificatePeriod{*start, *end};
}

int CertPhotoCutTwips(double millimetres)
{
    constexpr float kTwipsPerMm = 56.6857f;
    // The float constant is widened first, so the product is computed in double: 10 mm give
    // 566.857 and so 567 twips.
    return int(platform::roundHalfEven(millimetres * double(kTwipsPerMm), 0));
}

bool CertificateTextsSet(Report &report, const QDate &start)
{
    // The institution's row, read once; without it the certificates would print error marks.
    Database db = OpenDB(State().BranchDBPath, false, true);
    // The row is looked for before any question is asked or any text of the report is changed, so
    // a refusal leaves the shared report as it was.
    const QList<QList<Variant>> firma = PreparedQuery(db, QStringLiteral("SELECT NAME1, NAME2, ADDRESS, ADEIA, "
                                                                         "DIRECTOR_NAME FROM FIRMA LIMIT 1"))
                                            .rows({});
    db.close();
    if (firma.isEmpty()) {
        messageBox(GetMessage(1081), Buttons::Ok, Icon::Exclamation);
        return false;
    }
    // The first four columns go to kCertFirmaTexts by position, so the SELECT and that array must
    // keep the same order. The fifth, the director, is set separately and does not depend on
    // CertShowFirma.
    const QList<Variant> &row = firma.first();
    for (int i = 0; i < 4; ++i)
        report.object(QString::fromLatin1(kCertFirmaTexts[i]))->setText(textOf(row.at(i)));
    report.object(QString::fromLatin1(kCertTitle))->setText(textOf(SettingGet(QStringLiteral("CertTitleName"))));
    report.object(QString::fromLatin1(kCertDirector))->setText(textOf(row.at(4)));
    report.section(QString::fromLatin1(kCertFooter))->setSuppressed(!settingOn("CertShowFooter"));
    const QString proposal = textOf(SettingGet(QStringLiteral("CertPeriodName"))) + QLatin1Char(' ') + SchoolYearOfDate(start);
    report.object(QString::fromLatin1(kCertPeriod))->setText(platform::ui::inputBox(GetMessage(137), GetMessage(138), proposal));
    // Suppression is written in both directions, since the shared report may still carry the
    // opposite choice from an earlier print.
    const bool firmaShown = settingOn("CertShowFirma");
    for (const char *name : kCertFirmaTexts)
        report.object(QString::fromLatin1(name))->setSuppressed(!firmaShown);
    platform::report::ReportObject &photo = *report.object(QString::fromLatin1(kCertPhoto));
    photo.setSuppressed(!settingOn("CertPhotoShow"));
    // The scaling is kept in per cent (100: the picture's own size).
    const double scale = settingNumber("CertPhotoScale") / 100.0;
    photo.setScaling(scale, scale);
    // Only the two side cuts come from the settings; the other two stay at 0.
    photo.setCropping(CertPhotoCutTwips(settingNumber("CertPhotoLeftCut")), 0,
                      CertPhotoCutTwips(settingNumber("CertPhotoRightCut")), 0);
    return true;
}

Report &StudentListReport()
{
    // Built on the first call and kept until the program ends, so the returned reference may be
    // held after a print is over.
    static const std::unique_ptr<Report> report = CR_R_LISTS1Create();
    return *report;
}

Report &StudentLabelsReport()
{
    static const std::unique_ptr<Report> report = CR_R_LISTS2Create();
    return *report;
}

Report &CertificatesReport()
{
    static const std::unique_ptr<Report> report = CR_R_CERTCreate();
    return *report;
}

// Prepares the rows first and the report second: the list sorts on RUNKEY, so the keys have to be
// stored before its records are opened.
StudentListPrint::StudentListPrint(Database &db, const ListCriteria &c) : report_(StudentListReport())
{
    const QString code = State().CurrentUserCode;
    const ListOrdering ordering = ListOrderingOf(c.sortOrdering);
    if (!ordering.known)
        CoreLogWrite(QStringLiteral("Student list: unknown ordering, sorted by student: ") + c.sortOrdering);
    // Only this operator's rows are touched. Keys from an earlier print are overwritten, so the
    // same selection can be printed again in another order.
    db.execute(QStringLiteral("UPDATE LISTLINKS SET RUNKEY = ") + runKeyExpression(ordering.kind) +
                   QStringLiteral(" WHERE USER_CODE = ?"),
               {code});
    sql_ = GetSQL(72, {code});
    // Enrolments of one student in the same group share a RUNKEY, so lesson and enrolment id
    // settle their order. Stored text 72 must not end in an ordering of its own.
    sql_.sql += QStringLiteral(" ORDER BY LISTLINKS.RUNKEY, M_ETHSIA.MAUHMA, M_ETHSIA.ETHSIA_ID");

    Report &r = report_;
    ReportObject &debt = *r.object(QString::fromLatin1(kLists1TotalDebt));
    debt.setSuppressed(settingOn("Lists1SuppressStudentTotalDebt"));
    // The heading follows the amount, so a hidden column leaves no title behind.
    r.object(QString::fromLatin1(kLists1TotalDebtHeading))->setSuppressed(debt.isSuppressed());
    r.section(QString::fromLatin1(kLists1Line))->setSuppressed(c.numOnly);
    r.section(QString::fromLatin1(kLists1LineRule))->setSuppressed(c.numOnly);
    r.object(QString::fromLatin1(kLists1Graph))->setSuppressed(settingOn("StudentsListSuppressGraph"));

    // The count of text 214's rows for a key, the text wrapped once in a count.
    const BoundSql count = GetSQL(214, {code, QStringLiteral("-")});
    before_ = std::make_unique<PreparedQuery>(db, QStringLiteral("SELECT COUNT(*) FROM (") + count.sql + QLatin1Char(')'));
    // The callback holds `this`, so the object must stay in place while the report can ask for
    // numbers.
    CR_R_LISTS1RunningNumberSet(r, [this](const Variant &key) { return countBefore(key); });
}

StudentListPrint::~StudentListPrint()
{
    // The report lives on after this object, so the callback is replaced by one that touches
    // nothing and answers 0.
    CR_R_LISTS1RunningNumberSet(report_, [](const Variant &) { return 0L; });
}

// Lines with the same key have the same count, so repeats are answered from counted_. This holds
// because the constructor writes the keys once and they are not changed afterwards by this object.
long StudentListPrint::countBefore(const Variant &key)
{
    const QString k = textOf(key);
    const auto known = counted_.constFind(k);
    if (known != counted_.constEnd())
        return known.value();
    const QList<QList<Variant>> rows = before_->rows({Variant(State().CurrentUserCode), Variant(k)});
    const long n = rows.isEmpty() ? 0 : long(rows.first().first().toInt());
    counted_.insert(k, n);
    return n;
}

void ListOutputRun(const ListCriteria &c, const QString &criteriaText, QWidget *parent)
{
    if (c.output != kOutLabels && c.output != kOutList && c.output != kOutCertificates) {
        ListKeepOutputRun(c, criteriaText, parent);
        return;
    }
    std::optional<CertificatePeriod> period;
    // The period is asked before the database is opened, so giving up here leaves nothing to
    // close.
    if (c.output == kOutCertificates) {
        period = CertificatePeriodAsk();
        if (!period)
            return;
    }
    const WorkingState &s = State();
    // `db` is declared before the recordsets and helpers that use it. Locals are destroyed in
    // reverse order, so on an early exit those users go first.
    Database db = OpenDB(s.BranchDBPath, false, false);
    Report *report = nullptr;
    short orientation = 0;
    BoundSql sql;
    std::optional<Recordset> lessons;
    std::unique_ptr<RecordsetSource> lessonRecords;
    std::unique_ptr<StudentListPrint> list;

    switch (c.output) {
    case kOutLabels: {
        report = &StudentLabelsReport();
        sql = GetSQL(76, {s.CurrentUserCode});
        // With the father's name the second name object stands in for the first; otherwise both
        // are as designed (an earlier print's switch undone).
        const bool father = settingOn("FatherNameOnLabels");
        report->object(QString::fromLatin1(kLabelsName))->setSuppressed(father);
        report->object(QString::fromLatin1(kLabelsNameWithFather))->setSuppressed(!father);
        break;
    }
    case kOutList: {
        // The constructor updates RUNKEY, so it has to run before the snapshot below is opened, or
        // the list would print in the old order.
        list = std::make_unique<StudentListPrint>(db, c);
        report = &list->report();
        orientation = 2;
        sql = list->sql();
        break;
    }
    case kOutCertificates: {
        report = &CertificatesReport();
        if (!CertificateTextsSet(*report, period->start)) {
            db.close();
            return;
        }
        const Variant from(platform::wallDateTime(period->start)), to(platform::wallDateTime(period->end));
        // The two stored texts take their values in different orders: 111 has the operator's code
        // first, 112 has it last.
        sql = GetSQL(111, {s.CurrentUserCode, from, to});
        const BoundSql sub = GetSQL(112, {from, to, s.CurrentUserCode});
        // These records are read through the sub-report while the viewer is open, so they must
        // stay open until it has closed.
        lessons.emplace(db.openRecordset(sub.sql, RecordsetType::Snapshot, sub.params));
        lessonRecords = std::make_unique<RecordsetSource>(*lessons);
        report->object(QString::fromLatin1(kCertSubReport))->setSubReportSource(lessonRecords.get());
        break;
    }
    }

    Recordset rs = db.openRecordset(sql.sql, RecordsetType::Snapshot, sql.params);
    if (rs.eof()) {
        messageBox(GetMessage(69), Buttons::Ok, Icon::Information);
    } else {
        if (c.output == kOutList)
            report->object(QString::fromLatin1(kLists1Title))->setText(criteriaText);
        // The viewer receives only pointers to the report and the records. Both outlast exec(),
        // which returns when the window is closed.
        const RecordsetSource records(rs);
        frmCRView view(parent);
        view.PrpCaption = kResultsCaption;
        view.PrpReport = report;
        view.PrpRecSet = &records;
        view.PrpPaperOrient = orientation;
        view.exec();
    }
    // The list's prepared query works on `db`, so it is released before the database is closed;
    // this also takes its callback out of the report.
    list.reset();
    if (c.output == kOutCertificates) {
        // Taken apart from the borrower down: the shared report forgets the source, then the
        // source goes, then the recordset under it is closed.
        report->object(QString::fromLatin1(kCertSubReport))->setSubReportSource(nullptr);
        lessonRecords.reset();
        lessons->close();
    }
    rs.close();
    db.close();
}

}  // namespace varto
