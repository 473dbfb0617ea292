#pragma once
// Controls bound to a field of a data source, as the run time's data-bound controls were: the
// control shows the field's value on the data source's current row; any change of its text after
// that (by the operator or by code) marks it DataChanged; updateBoundRecord writes the text of
// every changed control into the current row and saves the row. A control that is not marked
// leaves its field as it is.
//
// Text boxes (single- and multi-line), combo boxes and labels can be bound; a label only shows.

#include <QString>

class QWidget;

namespace platform::db {
class DataSource;
}

namespace platform::ui {

// Binds the control to the field (the control's DataField) and shows the current row's value.
// A control without a text raises error 438.
void bindControl(QWidget *control, platform::db::DataSource *source, const QString &field);
platform::db::DataSource *controlDataSource(const QWidget *control);  // nullptr when unbound
QString controlDataField(const QWidget *control);  // "" when unbound

bool controlDataChanged(const QWidget *control);
void setControlDataChanged(QWidget *control, bool changed);

// Writes the texts of the source's changed controls into its current row and saves it; the
// controls are then unmarked. The data source's errors (a text that does not suit its field, a
// refused lock) rise to the caller with the unsaved changes kept, as DataSource::save keeps them.
void updateBoundRecord(platform::db::DataSource *source);

}  // namespace platform::ui
