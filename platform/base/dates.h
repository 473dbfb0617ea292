#pragma once
// Dates and date-times of the engine layer are wall-clock readings without a time zone: what was
// stored is what is read, shown, written and compared, whatever the computer's zone or summer
// time. They are QDateTime values in Qt::UTC, which here only means "no zone": nothing is ever
// converted. Texts of dates are read and written by hand (Qt's format parsers are slow).

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>

namespace platform {

// The wall-clock value of a date (at midnight), or of a date and a time.
inline QDateTime wallDateTime(const QDate &date, const QTime &time = QTime(0, 0))
{
    return QDateTime(date, time, Qt::UTC);
}
// The same reading of a date-time given in any zone: its date and clock kept, its zone dropped.
inline QDateTime wallDateTime(const QDateTime &dateTime)
{
    return dateTime.timeSpec() == Qt::UTC || !dateTime.isValid() ? dateTime
                                                                  : wallDateTime(dateTime.date(), dateTime.time());
}

// "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss" or "yyyy-MM-ddTHH:mm:ss", exactly so; nullopt otherwise.
std::optional<QDateTime> readIsoDateTime(QStringView text);
// "d/M/yyyy", optionally followed by " H:mm" or " H:mm:ss"; nullopt otherwise.
std::optional<QDateTime> readDayMonthYear(QStringView text);
// "yyyy-MM-dd", and " HH:mm:ss" after it when the value has a time of day.
QString isoDateTimeText(const QDateTime &dateTime);

}  // namespace platform
