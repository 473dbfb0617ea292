#pragma once
// The checks of the institution and counters window, without widgets: what a counter box, the
// VAT rate and the tax number may hold, the user-action titles of the boxes, and the highest
// receipt number already issued in a series, below which a receipt counter would hand out the
// same numbers again.

#include "platform/base/variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace varto {

using platform::Variant;

// Catalogue messages of the window's refusals.
inline constexpr long kMsgGeneralRegisterBelowStudents = 117;  // /&0/: the highest student number less 1
inline constexpr long kMsgCounterNotWholeNumber = 1640;
inline constexpr long kMsgVatRateOutOfRange = 1641;
inline constexpr long kMsgReceiptCounterBelowIssued = 1642;  // /&0/: the highest number, /&1/: the series

// The text of the tax-number refusal.
inline constexpr char kAfmInvalidText[] = "Ο Α.Φ.Μ. δεν είναι σωστός";

// A box's refusal: the catalogue message and its values; message 0 when the text is accepted.
struct CounterRefusal {
    long message = 0;
    QList<Variant> params;
    bool refused() const { return message != 0; }
};

// A whole number typed into a box (blanks around it allowed, a sign allowed); nullopt for any
// other text, an empty one included.
std::optional<qint64> WholeNumberRead(const QString &text);

// The general register counter (the branch's AGM): a whole number, and not below the highest
// student number of the branch database less 1 (message 117; no students count as 0).
CounterRefusal GeneralRegisterCounterCheck(const QString &branchDb, const QString &text);

// The VAT rate: empty, or a number from 0 to 100.
CounterRefusal VatRateCheck(const QString &text);

// The scope of a receipt counter ("AR_APOD", "AR_APOD2") from its setting.
enum class ReceiptCounterScope { Global, Branch, School };
ReceiptCounterScope ReceiptCounterScopeGet(const QString &counter);

// The highest receipt number issued in the branch database in one of the series: documents of
// all kinds but expenses, cancelled and deleted ones included, numbered with digits only; of one
// school only when it is given. nullopt when there is none; the series of that number in *series.
std::optional<qint64> ReceiptNumberHighest(const QString &branchDb, const QStringList &seriesList,
                                           std::optional<qint32> schoolId, QString *series = nullptr);

// A receipt counter box: a whole number from 0 up (empty accepted, nothing is numbered by it);
// when the counter is the one in use (its setting gives the box's scope: a school's box for the
// "School" scope, the branch's box for "Branch"), not below the highest number issued in its
// series. A school's series is the prefix given (of that school's documents); the branch counter's
// series are the prefixes of every school of the branch (prefixField "APOD_PREFIX" or
// "APOD_PREFIX2").
CounterRefusal SchoolReceiptCounterCheck(const QString &branchDb, const QString &counter, qint32 schoolId,
                                         const QString &prefix, const QString &text);
CounterRefusal BranchReceiptCounterCheck(const QString &branchDb, const QString &counter, const QString &text);

// The tax number as stored: without blanks around it; valid when empty or a Greek tax number.
bool InstitutionAfmCheck(QString &text);

// The user-action title of a box the focus left: "Counters text<group>_Validate <index> <text>"
// (group 2 the branch counters, 3 the school boxes).
QString CountersActionTitle(int group, int index, const QString &text);

}  // namespace varto
