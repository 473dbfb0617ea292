#pragma once
// One question to the branch database, answered as a yes/no, a count, an amount or a text. Most
// questions are stored SQL texts (PHRASES, fetched with GetSQL): the code gives only the values
// and reads the answer. Three members build their own statement (group members, rank of a grade,
// school name). Every member opens the branch database for the one call.
//
// Amounts are read field by field as Money: a field without a value counts as 0.

#include "platform/base/money.h"

#include <QDate>
#include <QString>

namespace varto {

using platform::Money;

// Column RetVal of the first row of stored text 131 for the value (an enrolment's ETHSIA_ID: the
// amount collected on it); 0 when there is no row or no value.
Money PhraseScalarGet(long value);

// Whether stored text 27 gives a row for the value (an enrolment with charges that hold payments
// or are still open, which may therefore not be destroyed).
bool PhraseRecordCount(long value);

// Whether the student (by student number) has an enrolment in one of the lessons of the
// chosen-items text ("name", per item, each followed by ","): general lessons (118) with
// `alternative`, else special ones (68). A text shorter than 2 characters is replaced by two
// double quotes, in the caller's variable too, and matches nothing.
bool ListPhraseCountA(long studentNumber, QString &items, bool alternative);

// The same for membership in one of the chosen groups (69).
bool ListPhraseCountB(long studentNumber, QString &items);

// Whether the student has an enrolment whose year of study passes the comparison ("=", "<" or
// ">" followed by a number, as "=2" or "> 3"), in the school when its id is 1 or more, else in
// any school (71). A comparison of another form raises the syntax error (3075).
bool ListPhraseCountSchool(long studentNumber, const QString &comparison, long schoolId);

// The open balance of the charges due from `from` to `to`: the sum over the charges of
// XREVSH - XREVSH * DISCOUNT / 100 - PISTVSH, each charge's amount rounded to cents (halfway to
// even), so the sum is exact. A: of a student by student number (124); B: of an enrolment (123).
Money BalanceBetweenDatesA(long studentNumber, const QDate &from, const QDate &to);
Money BalanceBetweenDatesB(long enrolmentId, const QDate &from, const QDate &to);

// Whether the enrolment has a charge whose open amount is at least the amount (96) when the
// amount is above 0, else any open charge (75). An empty amount becomes "0", in the caller's
// variable too; an amount that is no number raises the type-mismatch error.
bool DebtHasPayments(long enrolmentId, QString &amount);

// The members of the group that are not deleted.
long GroupMemberCount(long groupId);

// The rank (AS_RANKS.DESCRIPTION) whose range FROM..TO holds the grade, the first that the
// database gives when ranges overlap; "Απροσδιόριστος" when none does.
QString RankDescriptionGet(double grade);

// The current school's NAME, or "Όλες" when `which` is 0 (without opening the database);
// "%ERROR%" after the lookup's message when the school's row is missing.
QString SchoolNameGet(long which);

}  // namespace varto
