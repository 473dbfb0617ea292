/*
 * Gives entry forms their shared behaviour: arrays of boxes that highlight, reformat amounts and
 * pass on arrow keys, drop-down lists that carry ids, and grids tied to a data source. The list
 * functions agree on one convention, that a row without valid item data means no choice;
 * ChoicesFill writes it, and ChoiceId and ChoiceShow rely on it. GridFollowSource links grid and
 * source both ways, so a move in either is followed by the other. SaveOutcomeShow turns a save
 * result into a message and tells the caller whether the save went through.
 */
#include "teachers/entry_boxes.h"

#include "core/messages_counters.h"
#include "lib/form_helpers.h"
#include "platform/db/data_source.h"
#include "platform/ui/bound_controls.h"
#include "platform/ui/events.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"

#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QTableView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace varto {

using namespace platform::ui;

void AmountBoxShow(QLineEdit *box, bool focused)
{
    box->setText(AmountBoxText(box->text(), focused));
    box->setAlignment((focused ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
}

void EntryArrayConnect(const QList<QLineEdit *> &boxes, const QSet<int> &amounts)
{
    EntryArrayConnect(QList<QWidget *>(boxes.begin(), boxes.end()), amounts);
}

// The numbers in amounts are positions in the array, counted from 0. One that points at a control
// other than a line edit has no effect, since only a QLineEdit can be reformatted.
void EntryArrayConnect(const QList<QWidget *> &array, const QSet<int> &amounts)
{
    for (int i = 0; i < array.size(); ++i) {
        QWidget *control = array[i];
        auto *box = qobject_cast<QLineEdit *>(control);
        const bool amount = box && amounts.contains(i);
        if (amount)
            box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The handlers capture the list by value, because they run long after the caller's own
        // list may be gone. The controls themselves are held as plain pointers.
        onGotFocus(control, [array, box, i, amount] {
            if (amount)
                AmountBoxShow(box, true);
            ControlFocusHighlight(array, i, true);
        });
        onLostFocus(control, [array, box, i, amount] {
            ControlFocusHighlight(array, i, false);
            if (amount)
                AmountBoxShow(box, false);
        });
        // The result is written back into the key, so KeyArrowsMoveInArray decides what is left of
        // it for the control. The last argument tells a key-down code from a typed character.
        onKeyPress(control, [array, i](int &KeyAscii) { KeyAscii = KeyArrowsMoveInArray(array, i, KeyAscii, false); });
        onKeyDown(control, [array, i](int &KeyCode, int) { KeyCode = KeyArrowsMoveInArray(array, i, KeyCode, true); });
    }
}

void ForeColourSet(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    // Both roles are set because labels draw with WindowText and entry boxes with Text.
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    w->setPalette(p);
}

void LabelsMarkFailing(const QList<QLabel *> &labels, const QStringList &failing)
{
    // Labels are matched by their exact caption. Those not failing get the window's ordinary
    // colour again, so a further call also clears the red of an earlier one.
    for (QLabel *l : labels)
        ForeColourSet(l, failing.contains(l->text()) ? QColor(255, 0, 0) : l->window()->palette().color(QPalette::ButtonText));
}

void ChoicesFill(QComboBox *list, const QList<ListChoice> &choices, bool emptyFirst)
{
    list->clear();
    if (emptyFirst)
        list->addItem(QString(), QVariant());
    // The id is stored as qlonglong, the same type that ChoiceShow searches for.
    for (const ListChoice &c : choices)
        list->addItem(c.text, QVariant(qlonglong(c.id)));
}

std::optional<qint32> ChoiceId(const QComboBox *list)
{
    const QVariant id = list->currentData();
    // In an editable list the text can be blank while a row is still current, so blank text also
    // means no choice.
    if (!id.isValid() || list->currentText().trimmed().isEmpty())
        return std::nullopt;
    return qint32(id.toLongLong());
}

void ChoiceShow(QComboBox *list, const Variant &id)
{
    const int at = id.isNull() || id.isEmpty() ? -1 : list->findData(QVariant(qlonglong(id.toInt())));
    // An id that is not in the list falls back to the empty row when the list starts with one,
    // else to no selection. ChoiceId then returns nothing in both cases.
    list->setCurrentIndex(at >= 0 ? at : (list->count() > 0 && !list->itemData(0).isValid() ? 0 : -1));
}

bool SaveOutcomeShow(QDialog *dialog, TeacherSaveResult result, long changedMeanwhile, long gone)
{
    switch (result) {
    case TeacherSaveResult::Saved: return true;
    case TeacherSaveResult::ChangedMeanwhile:
        messageBox(GetMessage(changedMeanwhile), Buttons::Ok, Icon::Exclamation);
        return false;
    case TeacherSaveResult::Gone:
        messageBox(GetMessage(gone), Buttons::Ok, Icon::Exclamation);
        // A changed row leaves the dialog open with what was typed, but a row that is gone leaves
        // nothing to save to, so the dialog closes.
        DialogCloseLater(dialog);
        return false;
    }
    return false;
}

QTableView *GridOn(QWidget *page, const char *name, const QRect &twips, FormBuilder &b)
{
    auto *g = b.add<QTableView>(name, QString(), twips, page);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setVisible(false);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

void GridFollowSource(QWidget *form, QTableView *grid, platform::db::DataSource *src)
{
    // The model must be set before the connection below, because setModel gives the grid a new
    // selection model. Setting another model later would lose the link. The grid owns the model as
    // its parent.
    grid->setModel(new platform::db::DataTableModel(src, grid));
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, form,
                     [form, src](const QModelIndex &current) {
                         if (current.isValid())
                             runHandler(form, "DBGrid_RowColChange", [&] { src->setCurrentRow(current.row()); });
                     });
    QObject::connect(src, &platform::db::DataSource::repositioned, grid, [grid, src] {
        if (src->currentRow() >= 0 && grid->currentIndex().row() != src->currentRow()) {
            // Without the block, this move would raise currentRowChanged and set the source's row
            // again from inside its own signal. The column is -1 while the grid has no current
            // cell, hence the lower limit of 0.
            const QSignalBlocker quiet(grid->selectionModel());
            grid->setCurrentIndex(grid->model()->index(src->currentRow(), std::max(grid->currentIndex().column(), 0)));
        }
    });
}

void DialogCloseLater(QDialog *dialog)
{
    // Queued, so the handler now running finishes before the dialog closes. The call is dropped if
    // the dialog is destroyed first.
    QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
}

}  // namespace varto
