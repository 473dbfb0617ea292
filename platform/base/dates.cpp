/*
 * Reads and writes the texts of wall-clock dates digit by digit. Each reader pulls its fields
 * through digits or shortNumber, where -1 means failure, and passes them to make, which alone
 * decides whether they form a real date and clock time. Going out, the ISO text and the Greek
 * display texts meet in dateText and differ in the flags they pass. No state is kept between
 * calls.
 */
#include "platform/base/dates.h"

#include "platform/base/greek_format.h"

namespace platform {

namespace {

// Reads `count` digits at `at`; -1 when any of them is not a digit.
int digits(QStringView t, qsizetype at, int count)
{
    if (at + count > t.size())
        return -1;
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = t[at + i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// Reads one or two digits at `at`, moving past them; -1 when none.
int shortNumber(QStringView t, qsizetype &at)
{
    // Takes two digits when it can: "123/" yields 12 and leaves `at` on the 3, where the caller's
    // test for a separator then fails.
    const int one = digits(t, at, 1);
    if (one < 0)
        return -1;
    ++at;
    const int two = digits(t, at, 1);
    if (two < 0)
        return one;
    ++at;
    return one * 10 + two;
}

// Refuses what the calendar or the clock lacks, such as 31/02 or 24:00; the digit readers check
// only the form.
std::optional<QDateTime> make(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0)
{
    const QDate date(y, m, d);
    const QTime time(hh, mm, ss);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return wallDateTime(date, time);
}

// Fills from the right, so 7 in width 2 becomes "07". n must not be negative, width must not
// exceed the 8 places of buf, and digits beyond width are lost.
void appendNumber(QString &out, int n, int width)
{
    char16_t buf[8];
    for (int i = width - 1; i >= 0; --i) {
        buf[i] = char16_t(u'0' + n % 10);
        n /= 10;
    }
    out.append(reinterpret_cast<const QChar *>(buf), width);
}

}  // namespace

std::optional<QDateTime> readIsoDateTime(QStringView t)
{
    // Only these two lengths pass, which keeps the fixed indexes below within the text.
    if (t.size() != 10 && t.size() != 19)
        return std::nullopt;
    const int y = digits(t, 0, 4), m = digits(t, 5, 2), d = digits(t, 8, 2);
    if (y < 0 || m < 0 || d < 0 || t[4] != u'-' || t[7] != u'-')
        return std::nullopt;
    if (t.size() == 10)
        return make(y, m, d);
    const int hh = digits(t, 11, 2), mm = digits(t, 14, 2), ss = digits(t, 17, 2);
    if ((t[10] != u' ' && t[10] != u'T') || t[13] != u':' || t[16] != u':' || hh < 0 || mm < 0 || ss < 0)
        return std::nullopt;
    return make(y, m, d, hh, mm, ss);
}

std::optional<QDateTime> readDayMonthYear(QStringView t)
{
    qsizetype at = 0;
    const int d = shortNumber(t, at);
    // The tests run left to right, so the index is checked before t[at++] reads the separator and
    // steps over it.
    if (d < 0 || at >= t.size() || t[at++] != u'/')
        return std::nullopt;
    const int m = shortNumber(t, at);
    if (m < 0 || at >= t.size() || t[at++] != u'/')
        return std::nullopt;
    const int y = digits(t, at, 4);
    if (y < 0)
        return std::nullopt;
    at += 4;
    if (at == t.size())
        return make(y, m, d);
    if (t[at++] != u' ')
        return std::nullopt;
    const int hh = shortNumber(t, at);
    if (hh < 0 || at >= t.size() || t[at++] != u':')
        return std::nullopt;
    const int mm = digits(t, at, 2);
    if (mm < 0)
        return std::nullopt;
    at += 2;
    int ss = 0;
    if (at < t.size()) {
        // at++ runs first, so the seconds are read after the colon; the last test refuses trailing
        // text.
        if (t[at++] != u':' || (ss = digits(t, at, 2)) < 0 || at + 2 != t.size())
            return std::nullopt;
    }
    return make(y, m, d, hh, mm, ss);
}

namespace {

// Writes the day (dd/MM/yyyy or yyyy-MM-dd) and, when asked, the time (HH:mm:ss) by hand; years
// outside 1..9999 go through Qt, which writes them in full.
QString dateText(const QDate &d, const QTime &t, bool iso, bool withTime)
{
    if (!d.isValid())
        return QString();
    // The four places written below would cut 12345 to "2345".
    if (d.year() < 1 || d.year() > 9999) {
        const QString day = d.toString(iso ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("dd/MM/yyyy"));
        return withTime ? day + t.toString(QStringLiteral(" HH:mm:ss")) : day;
    }
    QString out;
    out.reserve(19);
    if (iso) {
        appendNumber(out, d.year(), 4);
        out.append(u'-');
        appendNumber(out, d.month(), 2);
        out.append(u'-');
        appendNumber(out, d.day(), 2);
    } else {
        appendNumber(out, d.day(), 2);
        out.append(u'/');
        appendNumber(out, d.month(), 2);
        out.append(u'/');
        appendNumber(out, d.year(), 4);
    }
    if (withTime) {
        out.append(u' ');
        appendNumber(out, t.hour(), 2);
        out.append(u':');
        appendNumber(out, t.minute(), 2);
        out.append(u':');
        appendNumber(out, t.second(), 2);
    }
    return out;
}

}  // namespace

QString isoDateTimeText(const QDateTime &dateTime)
{
    const QTime t = dateTime.time();
    // Midnight is written as a bare date, which readIsoDateTime reads back as midnight.
    return dateText(dateTime.date(), t, true, t.isValid() && t != QTime(0, 0));
}

QString formatDate(const QDate &date)
{
    return dateText(date, QTime(), false, false);
}

QString formatDateTime(const QDateTime &dateTime)
{
    const QTime t = dateTime.time();
    // An invalid QTime reports -1 for its parts, which appendNumber can't write.
    return dateText(dateTime.date(), t.isValid() ? t : QTime(0, 0), false, true);
}

}  // namespace platform
