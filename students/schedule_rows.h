#pragma once
// The schedule tab of the card: the weekly lesson times of the shown student (M_HMERES), one row
// per lesson day of an enrolment. The entry line checks the enrolment chosen, the two day letters
// and the two times; a row is added at once, or the chosen row marked DELETED after a question.
// Widget-free apart from ScheduleTabConnect.

#include "platform/base/variant.h"

#include <QString>
#include <optional>

namespace varto {

class StudentsForm;

// The place (1-based, counted in characters) of the day letters within the week days' text
// (setting WeekDaysFirstLetters, the two-letter names separated by commas): the letters must be
// one whole name of the text (blanks around a name do not count), compared letter for letter;
// 0 when they are not.
int WeekDaySortOrder(const QString &day, const QString &weekDays);

// The refusal of an entry, 0 when it is acceptable, tested in this order: no enrolment chosen
// (an empty key) 34; day letters that are not two characters or whose upper-case form is no day
// name of the week days' text 14; a start or end time that is no "h:m" time 15.
long ScheduleEntryRefusal(const platform::Variant &ethsiaId, const QString &day, const QString &from,
                          const QString &to, const QString &weekDays);

struct ScheduleEntry {
    qint64 ethsiaId = 0;
    QString lesson;  // the lesson name as the choice shows it
    double agm = 0;
    qint64 schoolId = 0;
    QString day, from, to;  // as typed; the day is stored upper-cased
};
// Adds the row, active, with SortOrder the place of the day in the setting read now; its ID, or
// nothing when another computer held the database (nothing written).
std::optional<qint64> ScheduleRowAdd(const ScheduleEntry &entry);
// Marks the row DELETED; false when another computer held the database (nothing written).
bool ScheduleRowDelete(qint64 id);

// The tab's add and remove buttons connected to their handlers.
void ScheduleTabConnect(StudentsForm *form);

}  // namespace varto
