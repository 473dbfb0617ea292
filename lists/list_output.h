#pragma once
// What follows a selection run: the description of the chosen criteria and the output that the
// form's choice names (printed list, labels, certificates, a category, a set, SMS recipients or a
// user-defined list), made from the operator's LISTLINKS rows.

#include "lists/list_criteria.h"

#include "lib/stored_sql.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace platform::db {
class Database;
class PreparedQuery;
}
namespace platform::report {
class Report;
}

namespace varto {

// The catalogue message (no parameters) with its runs of blanks made single, cut or padded with
// blanks on the right to exactly 40 characters.
QString CriteriaCaption(long messageId);

// Appends the text to the description.
void CriteriaTextAppend(QString &criteriaText, const QString &text);

// Appends the words of the chosen criteria to the description and returns the whole text: the
// school, each lit criterion with its value, the joining of the criteria and the sort.
QString CriteriaTextBuild(const ListCriteria &criteria, QString &criteriaText);

// The ordering of the printed list for a sort choice's bound value, built by the program: only
// the orderings it knows are used; any other sorts by student (`known` false).
struct ListOrdering {
    enum Kind { ByStudent, BySortText, ByDebt };
    Kind kind = ByStudent;
    bool known = false;
};
ListOrdering ListOrderingOf(const QString &setWord);

// The certificates' period, as the operator confirms it in two boxes (the second proposes the
// first date plus a year less a day); nothing when either answer is no date.
struct CertificatePeriod {
    QDate start, end;
};
std::optional<CertificatePeriod> CertificatePeriodAsk();

// Fills the certificate report's texts from the institution's row and the settings and asks for
// the period's text (its proposal from CertPeriodName and the school year of `start`). False,
// after one message, when the institution's row is missing: nothing is to be printed then.
bool CertificateTextsSet(platform::report::Report &report, const QDate &start);

// The cropping of the certificate's photo: millimetres in twips (56.6857 a millimetre), rounded
// half to even.
int CertPhotoCutTwips(double millimetres);

// The three reports of the lists, one instance each for the whole program: a print sets again
// every text and hidden part it owns.
platform::report::Report &StudentListReport();
platform::report::Report &StudentLabelsReport();
platform::report::Report &CertificatesReport();

// The printed list made ready on the open branch database for one print: the operator's lines get
// their places in the chosen order (LISTLINKS.RUNKEY), the report its hidden parts and its running
// numbers (stored text 214, prepared once; each key counted once). The report's running numbers
// are let go when this ends; the database stays open meanwhile.
class StudentListPrint {
public:
    StudentListPrint(platform::db::Database &db, const ListCriteria &criteria);
    ~StudentListPrint();
    StudentListPrint(const StudentListPrint &) = delete;
    StudentListPrint &operator=(const StudentListPrint &) = delete;

    // The list's records: stored text 72 with the program's ordering.
    const BoundSql &sql() const { return sql_; }
    platform::report::Report &report() const { return report_; }

private:
    long countBefore(const platform::Variant &key);
    platform::report::Report &report_;
    BoundSql sql_;
    std::unique_ptr<platform::db::PreparedQuery> before_;
    QHash<QString, long> counted_;
};

// Delivers the chosen output from the operator's LISTLINKS rows: the printed list, the labels or
// the certificates, in the report viewer over `parent`, or the category, the set, the SMS
// recipients or the user lists (list_keep.h); message 69 when there is no row.
void ListOutputRun(const ListCriteria &criteria, const QString &criteriaText, QWidget *parent = nullptr);

}  // namespace varto
