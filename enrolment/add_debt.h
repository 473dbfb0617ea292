#pragma once
// A general-lesson enrolment's attendance period, teacher and teacher's pay, and its charges from
// a debt scenario (the dialog frmS_AddDebt).

#include "platform/base/variant.h"

#include <QDate>
#include <QString>
#include <optional>

class QWidget;

namespace varto {

using platform::Variant;

// What the dialog edits of the M_ETHSIA row.
struct GeneralLessonEntry {
    QDate from, until;  // HMEG, DMARK
    Variant teacher;  // KAUHGHTHS (K_ET_ID; 0 none)
    Variant payMode;  // TROPOS_PLHR_KAUHGHTH (TROPOI_PLHR_ID)
    QString rate;  // TEACH_CRED as typed
    bool calcFromHere = false;  // CALC_FROM_HERE
};

// The row as the dialog keeps it.
struct GeneralLessonRow {
    qint64 ethsiaId = 0, lessonId = 0;
    Variant agm;
    QString lesson;
    GeneralLessonEntry entry;
};

// The pay mode a row without one shows.
inline constexpr char16_t kPayModeWithStudent[] = u"Με το μαθητή";

// The enrolment's row; the period is 1 September and 30 June of the school year unless the row has
// its own dates. nullopt when the enrolment is missing or deleted.
std::optional<GeneralLessonRow> GeneralLessonRead(qint64 ethsiaId);

// The rate as stored: the typed number ("," or "." as the decimal mark), 0 for nothing or a text
// that is no number.
double GeneralLessonRate(const QString &typed);

// Removes the teacher of the enrolment at once (KAUHGHTHS 0).
void GeneralLessonTeacherRemove(qint64 ethsiaId);

// Writes the entry into the enrolment's row; with a scenario, also sets INDEBT and adds one charge
// per line of the scenario, all in one transaction. Returns the number of charges added.
int GeneralLessonSave(const GeneralLessonRow &row, const GeneralLessonEntry &entry, std::optional<qint64> sceneId);

// The dialog over the enrolment, shown modally; returns once it has closed.
void AddDebtShow(QWidget *parent, qint64 ethsiaId);

}  // namespace varto
