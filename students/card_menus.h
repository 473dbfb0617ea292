#pragma once
// The state of the student card's popup menus, worked out without widgets from the current rows
// of the card's data sources: which items are enabled or visible and how the heading items read.

#include "platform/base/variant.h"

#include <QDate>
#include <QHash>
#include <optional>
#include <QString>

namespace varto {

using platform::Variant;

// What the menus depend on, read afresh at every check.
struct CardMenuInput {
    bool student = false;  // a student is shown
    bool lessonRow = false;  // the lessons grid has rows; the fields of its current row:
    Variant lessonName, aneggr, lastIstId;
    bool generalRow = false;  // the general lessons grid has rows; the fields of its current row:
    Variant generalName, generalActive, generalInDebt, generalEdited;
    bool groupRow = false;
    Variant groupName;
    bool charges = false;
    bool expressScenario = false;  // the branch has an express debt scenario
    bool enrolledRows = false;  // the student counts as enrolled (stored SQL 23 has rows)
    bool autoReceipts = false;  // setting ApodAutoEnable
};

// The items that the check sets, by name; items it does not name keep their state.
struct CardMenuStates {
    QHash<QString, bool> enabled;
    QHash<QString, bool> visible;
    QHash<QString, QString> captions;
};

CardMenuStates CardMenusFor(const CardMenuInput &in);

// The text of the information tip on a charge of the charges grid.
struct ChargeTipInput {
    QString reason;  // the reason cell
    bool presencesShown = false;  // setting DebtsChargeByPresencesShow
    QString presences;  // the presences that made the charge, one per line
    std::optional<QDate> chargeDate;  // the charge date cell, when it reads as a date
    QDate nextDate;  // the end of the presence period
    QString presenceList;  // the presences of the period
    QString receipts;  // the documents that paid it, one per line
};
QString ChargeTipText(const ChargeTipInput &in);

}  // namespace varto
