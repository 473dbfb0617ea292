/*
 * Keeps widget texts and data source fields in step. The binding lives in dynamic properties of
 * the widget (DataSource, DataField, DataChanged), while a registry lists the widgets of each
 * source. Signals of the source run showAll, which refills its widgets; text signals of a widget
 * set the mark that updateBoundRecord reads when it writes back. The shared flag filling separates
 * the two directions, so that a refill does not count as an edit.
 */
#include "platform/ui/bound_controls.h"

#include "platform/db/data_source.h"
#include "platform/db/errors.h"
#include "platform/ui/controls.h"

#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace platform::ui {

using platform::db::DataSource;

namespace {

// The controls of each data source, in the order they were bound.
QHash<const DataSource *, QList<QPointer<QWidget>>> &boundControls()
{
    static QHash<const DataSource *, QList<QPointer<QWidget>>> controls;
    return controls;
}

// True while a data source puts its values into its controls: that is no change of theirs.
bool filling = false;

void showCurrentRow(QWidget *control, const DataSource *source, const QString &field)
{
    // A negative row means there is no current row: the control is emptied, so it does not keep
    // the text of the row shown before.
    const int row = source->currentRow();
    const QString text = row >= 0 ? source->value(row, field).toString() : QString();
    filling = true;
    try {
        setControlText(control, text);
    } catch (...) {
        // The flag is shared by the bound controls; left set after an exception, it would keep
        // later edits from being marked.
        filling = false;
        throw;
    }
    filling = false;
    control->setProperty("DataChanged", false);
}

void showAll(const DataSource *source)
{
    // The list may still hold widgets that were destroyed (a null QPointer) or bound to another
    // source since; both are skipped.
    for (const QPointer<QWidget> &c : boundControls().value(source))
        if (c && controlDataSource(c) == source)
            showCurrentRow(c, source, controlDataField(c));
}

void markOnChange(QWidget *control)
{
    auto mark = [control] {
        if (!filling)
            control->setProperty("DataChanged", true);
    };
    if (auto *e = qobject_cast<QLineEdit *>(control))
        QObject::connect(e, &QLineEdit::textChanged, control, mark);
    else if (auto *e = qobject_cast<QPlainTextEdit *>(control))
        QObject::connect(e, &QPlainTextEdit::textChanged, control, mark);
    else if (auto *e = qobject_cast<QTextEdit *>(control))
        QObject::connect(e, &QTextEdit::textChanged, control, mark);
    else if (auto *e = qobject_cast<QComboBox *>(control))
        QObject::connect(e, &QComboBox::currentTextChanged, control, mark);
}

}  // namespace

void bindControl(QWidget *control, DataSource *source, const QString &field)
{
    controlText(control);  // raises for a control without a text
    // Must be read before the DataSource property is overwritten below: a control that was bound
    // before has its text signal connected already.
    const bool hooked = controlDataSource(control) != nullptr;
    control->setProperty("DataField", field);
    control->setProperty("DataSource", QVariant::fromValue(static_cast<QObject *>(source)));
    control->setProperty("DataChanged", false);
    auto &all = boundControls();
    // The source's signals are connected once, with its first control; all[source] below then
    // creates the entry that this test finds next time.
    if (!all.contains(source)) {
        // The key is a plain address. If the entry outlived the source, a new source at the same
        // address would be taken for a known one and its signals would not be connected.
        QObject::connect(source, &QObject::destroyed, [source] { boundControls().remove(source); });
        QObject::connect(source, &DataSource::reset, source, [source] { showAll(source); });
        QObject::connect(source, &DataSource::repositioned, source, [source] { showAll(source); });
    }
    if (!all[source].contains(control))
        all[source].append(control);
    if (!hooked)
        markOnChange(control);
    if (source->isOpen())
        showCurrentRow(control, source, field);
}

DataSource *controlDataSource(const QWidget *control)
{
    return control ? qobject_cast<DataSource *>(control->property("DataSource").value<QObject *>()) : nullptr;
}

QString controlDataField(const QWidget *control)
{
    return control ? control->property("DataField").toString() : QString();
}

bool controlDataChanged(const QWidget *control)
{
    return control && control->property("DataChanged").toBool();
}

void setControlDataChanged(QWidget *control, bool changed)
{
    control->setProperty("DataChanged", changed);
}

void updateBoundRecord(DataSource *source)
{
    const int row = source->currentRow();
    if (row < 0)
        throw platform::db::dbError(platform::db::err::NoCurrentRecord);
    QList<QWidget *> written;
    for (const QPointer<QWidget> &c : boundControls().value(source)) {
        if (!c || controlDataSource(c) != source || !controlDataChanged(c))
            continue;
        source->setValue(row, controlDataField(c), platform::Variant(controlText(c)));
        written << c;
    }
    // The marks are cleared after save has returned: when setValue or save throws, this loop is
    // not reached.
    source->save();
    for (QWidget *c : std::as_const(written))
        setControlDataChanged(c, false);
}

}  // namespace platform::ui
