#pragma once
// The display formats of the money documents' grids (the cash book, the reprint window): amounts
// "#,#.00", dates dd/mm/yyyy, times hh:mm, yes/no fields as "Yes"/"No" or "Ναι"/"Όχι ". Cells are
// shown through a delegate over the grid's data source; editing (where a grid allows it) goes
// through the commit given, which stores the text itself and says whether it did.

#include "platform/base/money.h"

#include <QHash>
#include <QString>
#include <functional>

class QAbstractItemDelegate;
class QObject;

namespace platform::db {
class DataSource;
}

namespace varto {

// An amount in the format "#,#.00": "1.234,50", ",50", "-12,00".
QString AmountFormatText(platform::Money amount);

enum class CellFormat { Plain, Amount, Date, Time, YesNo, NaiOxi };

using CellCommit = std::function<bool(int row, const QString &field, const QString &text)>;

// The cell's text of a field in its format.
QString DocumentCellText(const platform::db::DataSource *source, int row, int column,
                         const QHash<QString, CellFormat> &formats);

// Which fields a grid lets the operator edit in place.
using CellEditable = std::function<bool(const QString &field)>;

// A delegate for a grid over the data source: fields named in formats (upper case) are shown so;
// a field that editable allows gets an editor (a line box limited to the field's size) that
// commits through commit; no other cell opens one.
QAbstractItemDelegate *DocumentGridCellsCreate(platform::db::DataSource *source, QHash<QString, CellFormat> formats,
                                               QObject *parent, CellCommit commit = {}, CellEditable editable = {});

}  // namespace varto
