#include "lib/identity_codes.h"

#include "lib/numbers_dates.h"
#include "lib/text_utils.h"
#include "platform/base/conversions.h"
#include "platform/base/error.h"
#include "platform/base/greek_format.h"

#include <QRandomGenerator>
#include <cerrno>
#include <sys/random.h>

namespace varto {

static int digitValue(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : -1;
}

bool AfmIsValid(const QString &afm, bool required)
{
    if (TextTrim(afm).isEmpty())
        return !required;
    if (afm.size() != 9)
        return false;
    int sum = 0;
    for (int i = 0; i < 8; ++i) {
        const int d = digitValue(afm.at(i));
        if (d < 0)
            return false;
        sum += d << (8 - i);  // weights 256, 128, ..., 2
    }
    if (sum == 0)
        return false;
    const int r = sum % 11;
    // The check digit must be a digit: a letter there is a mistyped number, not a 0.
    const int check = digitValue(afm.at(8));
    if (check < 0)
        return false;
    return check == r || (r == 10 && check == 0);
}

Variant AmkaDecode(QString &amka, QString &what)
{
    amka = TextTrim(amka);
    what = TextUpper(what);
    if (amka.size() != 11 || !TextIsDigits(amka, false))
        return false;
    const QString birth = amka.mid(0, 2) + QLatin1Char('/') + amka.mid(2, 2) + QLatin1Char('/') + amka.mid(4, 2);
    const std::optional<QDateTime> date = platform::parseDate(birth);
    if (!date || !AmkaChecksumOk(amka))
        return false;
    if (what == QLatin1String("ISMALE"))
        return IsOdd(digitValue(amka.at(9)));
    if (what == QLatin1String("BIRTHDATE"))
        return platform::formatDate(date->date());
    return true;
}

bool AmkaChecksumOk(const QString &text)
{
    return text.size() == 11 && LuhnDigitsOk(TextTrim(text));
}

bool LuhnDigitsOk(const QString &text)
{
    int sum = 0;
    bool doubled = false;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        int d = digitValue(text.at(i));
        if (d < 0)
            return false;
        if (doubled && (d *= 2) > 9)
            d -= 9;
        sum += d;
        doubled = !doubled;
    }
    return sum != 0 && sum % 10 == 0;
}

QString LuhnCheckDigitAppend(QString &digits)
{
    digits = TextTrim(digits);
    int sum = 0;
    bool doubled = true;  // the check digit will stand to the right
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        int d = digitValue(digits.at(i));
        if (d < 0)
            throw platform::Error::typeMismatch(QStringLiteral("LuhnCheckDigitAppend"));
        if (doubled && (d *= 2) > 9)
            d -= 9;
        sum += d;
        doubled = !doubled;
    }
    return digits + QString::number(sum * 9 % 10);
}

// Bytes from the kernel's secure generator; a code that opens a student's web access must not be
// guessable from the time it was made.
static void secureRandomBytes(unsigned char *buffer, size_t size)
{
    size_t filled = 0;
    while (filled < size) {
        const ssize_t n = getrandom(buffer + filled, size - filled, 0);
        if (n > 0) {
            filled += size_t(n);
        } else if (n < 0 && errno != EINTR) {
            // a kernel without getrandom: Qt's system generator reads the same source another way
            QRandomGenerator::system()->generate(buffer + filled, buffer + size);
            return;
        }
    }
}

QString RandomCode(int length)
{
    // The access-code alphabet: no I, l or u, and y twice (63 characters).
    static const QString alphabet = QStringLiteral("ABCDEFGHJKLMNOPQRSTUVWXYZ_abcdefghijkmnopqrstyvwxyz-1234567890$");
    static_assert(252 % 63 == 0);
    QString code;
    if (length <= 0)
        return code;
    code.reserve(length);
    unsigned char pool[64];
    size_t used = sizeof pool;
    while (code.size() < length) {
        if (used == sizeof pool) {
            secureRandomBytes(pool, sizeof pool);
            used = 0;
        }
        const unsigned char b = pool[used++];
        if (b < 252)  // the rest would favour the first characters
            code.append(alphabet.at(b % 63));
    }
    return code;
}

bool EmailIsValid(const QString &address)
{
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at < 0)
        return false;
    // at least one character between the "@" and the next "."
    const qsizetype from = at + 2;
    return address.indexOf(QLatin1Char('.'), from) >= 0 && address.indexOf(QLatin1String(".."), from) < 0 &&
           !address.endsWith(QLatin1Char('.'));
}

}  // namespace varto
