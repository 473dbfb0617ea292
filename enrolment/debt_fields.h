#pragma once
// The charge fields (M_DEBTS) that the debt editors read and write, and how they read a value:
// empty (Null or Empty) counts as nothing, an amount as 0, a text as "".

#include "platform/base/money.h"
#include "platform/base/variant.h"

#include <QDate>
#include <QString>
#include <optional>

namespace varto::debtfields {

using platform::Variant;

inline const QString kId = QStringLiteral("M_DEBT_ID");
inline const QString kReason = QStringLiteral("AITIA");
inline const QString kDue = QStringLiteral("HMER_XRE");
inline const QString kCharge = QStringLiteral("XREVSH");
inline const QString kDiscount = QStringLiteral("DISCOUNT");
inline const QString kShare = QStringLiteral("TEACHER_CREDIT");
inline const QString kPaid = QStringLiteral("PISTVSH");
inline const QString kReceipt = QStringLiteral("AR_APOD");
inline const QString kDeleted = QStringLiteral("DELETED");
inline const QString kRegular = QStringLiteral("ORDIN_FEE");
inline const QString kUser = QStringLiteral("USER");
inline const QString kEnrolment = QStringLiteral("ETHSIA_ID");

inline bool blank(const Variant &v)
{
    return v.isNull() || v.isEmpty();
}
inline QString textOf(const Variant &v)
{
    return blank(v) ? QString() : v.toString();
}
inline platform::Money moneyOf(const Variant &v)
{
    return blank(v) ? platform::Money() : v.toMoney();
}
inline bool yes(const Variant &v)
{
    return !blank(v) && v.toBool();
}
// A date value, or a date text dd/mm/yyyy; nullopt for nothing or no date.
std::optional<QDate> dateOf(const Variant &v);
// Whether two values of a field are the same (a date as text and as a date alike, amounts to the
// ten-thousandth).
bool sameValue(const Variant &a, const Variant &b);

}  // namespace varto::debtfields
