#pragma once
// The document types' grid without widgets: which fields may be changed, the counter that an edit
// would lower, the store of one changed row and the placing of the window's parts when it is
// resized.

#include "platform/base/variant.h"

#include <QRect>
#include <QString>
#include <optional>

namespace platform::db {
class DataSource;
}

namespace varto {

using platform::Variant;

// The key InvoiceTypeID, which the documents carry, is never changed in the grid.
bool InvoiceTypeFieldEditable(const QString &field);

// True when a typed counter is a whole number below the stored one: numbers already given would
// be given again.
bool InvoiceCounterLowered(const Variant &stored, const Variant &typed);

// Stores the pending changes of the row of the data source in one short transaction and logs the
// row before and after ("Invoice type changed: " and the key). Nothing to store gives true. On a
// refusal the row's changes are dropped, nothing is stored, and the reason is handed back (false).
bool InvoiceTypeRowStore(platform::db::DataSource &source, int row, QString *reason = nullptr);

// Where the parts of the window go for an inner size (twips): the button frame along the bottom,
// the school list keeping its left edge and width, the grid beside it. Nothing when the window is
// below 3000 twips either way.
struct InvoiceTypesPlaces {
    QRect frame, list, grid;
};
std::optional<InvoiceTypesPlaces> InvoiceTypesPlacesFor(int innerWidth, int innerHeight, const QRect &list,
                                                        int frameHeight);

}  // namespace varto
