/*
 * Reads field values as dates and compares them by meaning instead of by stored type, so that a
 * mere difference in form does not count as a change.
 */
#include "enrolment/debt_fields.h"

#include "platform/base/conversions.h"

namespace varto::debtfields {

std::optional<QDate> dateOf(const Variant &v)
{
    if (blank(v))
        return std::nullopt;
    bool ok = false;
    const QDate d = v.isString() ? QDate() : v.toDate(&ok);
    if (ok && d.isValid())
        return d;
    if (v.isString()) {
        const auto parsed = platform::parseDate(v.toString());
        if (parsed && parsed->date().isValid())
            return parsed->date();
    }
    return std::nullopt;
}

bool sameValue(const Variant &a, const Variant &b)
{
    if (blank(a) || blank(b))
        return blank(a) && blank(b);
    // One date is enough to compare by day; if the other side is no date, the values differ.
    if (a.isDate() || b.isDate()) {
        const auto da = dateOf(a), db = dateOf(b);
        return da && db && *da == *db;
    }
    // Comes before the numeric test so that a flag matches by truth value.
    if (a.type() == Variant::Type::Bool || b.type() == Variant::Type::Bool)
        return a.toBool() == b.toBool();
    if (a.isNumeric() && b.isNumeric())
        return a.toMoney() == b.toMoney();
    return a == b;
}

}  // namespace varto::debtfields
