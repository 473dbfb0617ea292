#pragma once
// The student card's prints: the enrolment application, the payments history, the charges and
// credits, the charges card by reason, the quick prints of the charges and general-lessons grids
// on the current printer, and the lesson card through the outside card program. Each works on the
// student (and enrolment) it is given; the card's commands reach them through
// StatementCommandsConnect.

#include "platform/base/variant.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace varto {

using platform::Variant;

class StudentsForm;

// Plugs the print commands into the card's menu items.
void StatementCommandsConnect(StudentsForm *form);

// The application of the student's enrolled lessons in the current school, or of one enrolment
// (0: all), in the report viewer over the parent; with no such lesson the operator is told and
// nothing opens. Checks operation 29.
void ApplicationFormPrint(QWidget *parent, const Variant &agm, const Variant &fylo, qint64 enrolmentId);
// The reports of the student's documents, charges and credits, and charges by reason, in the
// report viewer over the parent. They check no rights: their commands do.
void PaymentsHistoryPrint(QWidget *parent, const Variant &agm, const QString &nameLine);
void DebtsStatementPrint(QWidget *parent, const Variant &agm);
void DebtsByLessonPrint(QWidget *parent, const Variant &agm, const QString &agmLabel);

// Prints on the current printer, in a fixed-pitch font: the name line (18 pt) underlined with
// dashes, the lines (12 pt), then the text (10 pt); lines that do not fit flow onto the next page.
// With keepSettings the printer's settings are kept before, the page set to portrait, and the kept
// settings given back after. False, with the operator told, when the printer did not take it.
bool GridTextPrint(const QString &nameLine, const QStringList &lines, const QString &text, bool keepSettings);

// The lesson card of the enrolment through the card program of setting dKartinoExeFullName, on
// this computer's card printer; the operator is told what stops it.
void LessonCardPrint(qint64 enrolmentId);

}  // namespace varto
