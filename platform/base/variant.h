#pragma once
// The variant value of the language run time that the system was written for: besides the usual
// types it has Empty (an unset value: reads as 0 in arithmetic and as "" in text) and Null (a
// database field without a value: stays Null until a caller turns it into something else).

#include "platform/base/dates.h"
#include "platform/base/money.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <variant>

namespace platform {

class Variant {
public:
    enum class Type { Empty, Null, Bool, Int, Double, Money, Date, String, Bytes };

    Variant() = default;  // Empty
    static Variant null()
    {
        Variant v;
        v.v_ = NullTag{};
        return v;
    }
    Variant(bool b) : v_(b) {}
    Variant(int i) : v_(qint64(i)) {}
    Variant(qint64 i) : v_(i) {}
    Variant(double d) : v_(d) {}
    Variant(Money m) : v_(m) {}
    // Dates are wall-clock values without a zone (platform/base/dates.h): a date-time of any
    // zone keeps its date and clock.
    Variant(const QDateTime &d) : v_(wallDateTime(d)) {}
    Variant(const QDate &d) : v_(wallDateTime(d)) {}
    Variant(const QString &s) : v_(s) {}
    Variant(const char *s) : v_(QString::fromUtf8(s)) {}
    Variant(const QByteArray &b) : v_(b) {}

    Type type() const { return Type(v_.index()); }
    bool isEmpty() const { return type() == Type::Empty; }
    bool isNull() const { return type() == Type::Null; }
    bool isNumeric() const;  // Bool, Int, Double or Money
    bool isString() const { return type() == Type::String; }
    bool isDate() const { return type() == Type::Date; }

    // The value as text, as the run time joins it to text: Empty and Null give "", numbers use
    // "," as the decimal mark without thousands marks, dates "dd/mm/yyyy" (with " hh:mm:ss" when
    // they carry a time), Booleans "True"/"False".
    QString toString() const;
    // Numeric readings. Empty and Null read as 0; a text is read by `toNumber`-style leniency
    // only where the caller asks for it (see text utilities); here a text that is not a whole
    // number reading gives 0 and *ok false.
    double toDouble(bool *ok = nullptr) const;
    qint64 toInt(bool *ok = nullptr) const;  // rounds halfway to even, as the run time does
    Money toMoney(bool *ok = nullptr) const;
    bool toBool(bool *ok = nullptr) const;
    QDateTime toDateTime(bool *ok = nullptr) const;
    QDate toDate(bool *ok = nullptr) const { return toDateTime(ok).date(); }
    QByteArray toBytes() const;

    // Exact kind and value; Empty == Empty, Null == Null, a number equals a number of another
    // numeric kind with the same value.
    bool operator==(const Variant &o) const;
    bool operator!=(const Variant &o) const { return !(*this == o); }
    // The run time's comparison: numbers by value, texts by character codes, dates by time;
    // Empty compares as 0 with numbers and as "" with texts; Null sorts before everything.
    static int compare(const Variant &a, const Variant &b);

    // Bridges to Qt (models, item data). Empty becomes an invalid QVariant; Null a null QVariant
    // of type QString, which is how Qt's models show a field without a value; a date the local
    // date-time of the same reading, which is what Qt's editors show and hand back.
    QVariant toQVariant() const;
    static Variant fromQVariant(const QVariant &v);

    QString typeName() const;

private:
    struct NullTag {
        bool operator==(const NullTag &) const { return true; }
    };
    struct EmptyTag {
        bool operator==(const EmptyTag &) const { return true; }
    };
    std::variant<EmptyTag, NullTag, bool, qint64, double, Money, QDateTime, QString, QByteArray> v_;
};

// Formats a double with the fewest digits that read back to it, "," as the decimal mark.
QString formatDoubleGreek(double d);

}  // namespace platform
