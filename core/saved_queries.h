#pragma once
// Saved queries kept inside a database (create, test, remove, open with parameters), and the quick
// search that fills a list box with the records of a recordset that contain a typed text.

#include "platform/base/variant.h"
#include "platform/db/recordset.h"

#include <QList>
#include <QString>

class QWidget;

namespace varto {

using platform::Variant;

// Saves a new query of that name and SQL text in the database; the result is QueryDefExists
// afterwards. A name that is taken (in any letter case) raises the engine's error.
bool QueryDefCreate(const QString &dbPath, const QString &name, const QString &sql);
// Removes the saved query of that name, if there is one; true when none of that name is left.
bool QueryDefReplace(const QString &dbPath, const QString &name);
// True when the database holds a saved query of exactly that name (letter case counts).
bool QueryDefExists(const QString &dbPath, const QString &name);
// The saved query as a dynaset, its parameters p0, p1, ... taken from the values in order: an
// empty text, the number 0, Null or Empty leave the parameter without a value, and a text that
// writes a date as year-month-day ("2025-9-1") is given as that date. The recordset keeps the
// database open until it is closed. Any error is shown ("Παρουσιάστηκε σφάλμα <number> :
// <description>") and the result is a closed recordset.
platform::db::Recordset QueryDefOpen(const QString &dbPath, const QString &name, const QList<Variant> &params);

// Quick search. The text becomes its search key (trimmed, blanks squeezed, TextGreekUpper) in the
// caller's variable. An empty key without showAll gives false and leaves the list as it was.
// Otherwise the list is cleared and gets one line per record whose named fields (a comma list,
// letter case aside; in the recordset's field order, each as a blank and its trimmed text) contain
// the key in search-key form; a line longer than 60 characters is shortened in the middle with
// "...". Each line's item data is the record's absolute position. A copy of the recordset is
// walked, so the caller's record stays. True when the list holds a line afterwards.
bool SearchListFill(QString &text, const QString &fields, const platform::db::Recordset &rs, QWidget *listBox,
                    QWidget *ownerForm, bool showAll);

}  // namespace varto
