#pragma once
// Partners of a branch, without widgets: the people outside the school who bring students and earn
// a commission on what is collected on those students' enrolments. A partner is a COOPERATORS row;
// each link to an enrolment is a CO_MA_link row with its own terms, copied from the partner's
// defaults when the link is made. Deleting flags rows DELETED and keeps them.
//
// Amounts are Money: a link earns collected x rate / 100 + its fixed amount, rounded to cents
// halfway to even; a partner earns the sum of its live links.

#include "platform/base/money.h"

#include <QList>
#include <QString>
#include <optional>

namespace varto {

using platform::Money;

// Catalogue messages of the partners window.
inline constexpr long kMsgPartnerAmountBad = 32;
inline constexpr long kMsgPartnerDeleteTitle = 176;  // "/&0/" the partner's name
inline constexpr long kMsgPartnerDeleteAsk = 177;
inline constexpr long kMsgPartnerLinkRemoveAsk = 178;  // "/&0/" the link's student and lesson
inline constexpr long kMsgPartnerLinkRemoveTitle = 179;  // "/&0/" the same
inline constexpr long kMsgPartnerLabelsCaption = 180;
inline constexpr long kMsgPartnerSmsQueued = 228;
inline constexpr long kMsgPartnerSmsAlready = 229;
inline constexpr long kMsgPartnerEnrolmentMissing = 1214;
inline constexpr long kMsgPartnerLinkedAlready = 1215;  // "/&0/" the student and lesson
inline constexpr long kMsgPartnerReportNotMade = 1216;  // "/&0/" the folder
inline constexpr long kMsgPartnerReportNotOpened = 1217;  // "/&0/" the file
inline constexpr long kMsgPartnerGone = 1218;

// Stored statements: 128 the student search, 129 a partner's links, 130 the accounts, 131 what
// was collected on an enrolment, 132 the labels, 133 the report's detail lines, 134 the links of
// a deleted partner.
inline constexpr long kSqlPartnerStudentSearch = 128;
inline constexpr long kSqlPartnerLinks = 129;
inline constexpr long kSqlPartnerAccounts = 130;
inline constexpr long kSqlEnrolmentCollected = 131;
inline constexpr long kSqlPartnerLabels = 132;
inline constexpr long kSqlPartnerReportLinks = 133;
inline constexpr long kSqlPartnerLinksDelete = 134;

// Operations of the partners window.
inline constexpr long kOpPartnerNew = 131;
inline constexpr long kOpPartnerDelete = 132;
inline constexpr long kOpPartnerSms = 133;
inline constexpr long kOpPartnerLinks = 134;

// The live partners in the order of their search key: the list and the card of the window, and
// the partners of the reports.
inline constexpr char kPartnersListSql[] = "SELECT * FROM COOPERATORS WHERE NOT DELETED ORDER BY INDEXNAME, ID";

// The search key of a partner: surname, a blank and first name, in TextGreekUpper form.
QString PartnerSearchKey(const QString &surname, const QString &firstName);

// The first live partner, in list order, whose search key starts with the typed text's key; none
// for an empty text or when nothing matches. The key is compared as it is (a bound value; "%" and
// "_" match only themselves).
std::optional<qint64> PartnerSearchFind(const QString &branchDb, const QString &text);

// What one link earns: collected x rate / 100 + perUnit, rounded to cents halfway to even.
Money LinkCommission(Money collected, Money rate, Money perUnit);
// What a partner earns on its live links (statement 129, the collected amounts of 131); 0 without
// links.
Money PartnerCommission(const QString &branchDb, qint64 partnerId);
// The commission label: "€ " and the amount with a decimal comma, no grouping and no trailing
// zeros ("€ 35", "€ 12,5").
QString PartnerCommissionLabel(Money total);

// An amount of the partners report in a column of that width: rounded to cents, thousands grouped
// where the column is wide enough for the pattern ("###,##0.00" at 10, "##,##0.00" at 9, "#0.00" at
// 5), padded with blanks on the left. A wider amount is written whole and the line grows.
QString PartnerReportAmount(Money value, int width);

// The partners report of the branch's live partners: summary (level 1) or with a line per link
// (level 2). Lines end in CR LF; the caller adds the final one.
QString PartnersReportText(const QString &branchDb, int level);

// Writes the report into a new file "Co######.rep.txt" of the folder (Windows-1253, CR LF) and
// gives its path; "" when no file could be made or written.
QString PartnersReportWrite(const QString &branchDb, const QString &scrapFolder, int level);

// Deleting a partner: the partner and its links flagged DELETED in one transaction.
enum class PartnerDeleteOutcome { Deleted, Busy, Gone };
PartnerDeleteOutcome PartnerDelete(const QString &branchDb, qint64 partnerId);

// Linking an enrolment to a partner with the partner's default terms, in one transaction.
// Refused, with nothing written: an enrolment that is not there (EnrolmentMissing), one that the
// partner holds already by a live link (LinkedAlready), a partner no longer live (PartnerGone),
// another writer holding the database (Busy).
enum class PartnerLinkOutcome { Linked, EnrolmentMissing, LinkedAlready, PartnerGone, Busy };
struct PartnerLinkResult {
    PartnerLinkOutcome outcome = PartnerLinkOutcome::Busy;
    qint64 linkId = 0;  // the new link's ID when linked
};
PartnerLinkResult PartnerLinkAdd(const QString &branchDb, qint64 partnerId, qint64 ethsiaId);

}  // namespace varto
