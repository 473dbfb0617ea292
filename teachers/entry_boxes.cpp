#include "teachers/entry_boxes.h"

#include "core/messages_counters.h"
#include "lib/form_helpers.h"
#include "platform/ui/events.h"
#include "platform/ui/prompts.h"

#include <QComboBox>
#include <QDialog>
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
    const QList<QWidget *> array(boxes.begin(), boxes.end());
    for (int i = 0; i < array.size(); ++i) {
        QLineEdit *box = boxes[i];
        const bool amount = amounts.contains(i);
        if (amount)
            box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        onGotFocus(box, [array, box, i, amount] {
            if (amount)
                AmountBoxShow(box, true);
            ControlFocusHighlight(array, i, true);
        });
        onLostFocus(box, [array, box, i, amount] {
            ControlFocusHighlight(array, i, false);
            if (amount)
                AmountBoxShow(box, false);
        });
        onKeyPress(box, [array, i](int &KeyAscii) { KeyAscii = KeyArrowsMoveInArray(array, i, KeyAscii, false); });
        onKeyDown(box, [array, i](int &KeyCode, int) { KeyCode = KeyArrowsMoveInArray(array, i, KeyCode, true); });
    }
}

void ForeColourSet(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    w->setPalette(p);
}

void LabelsMarkFailing(const QList<QLabel *> &labels, const QStringList &failing)
{
    for (QLabel *l : labels)
        ForeColourSet(l, failing.contains(l->text()) ? QColor(255, 0, 0) : l->window()->palette().color(QPalette::ButtonText));
}

void ChoicesFill(QComboBox *list, const QList<ListChoice> &choices, bool emptyFirst)
{
    list->clear();
    if (emptyFirst)
        list->addItem(QString(), QVariant());
    for (const ListChoice &c : choices)
        list->addItem(c.text, QVariant(qlonglong(c.id)));
}

std::optional<qint32> ChoiceId(const QComboBox *list)
{
    const QVariant id = list->currentData();
    if (!id.isValid() || list->currentText().trimmed().isEmpty())
        return std::nullopt;
    return qint32(id.toLongLong());
}

void ChoiceShow(QComboBox *list, const Variant &id)
{
    const int at = id.isNull() || id.isEmpty() ? -1 : list->findData(QVariant(qlonglong(id.toInt())));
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
        DialogCloseLater(dialog);
        return false;
    }
    return false;
}

void DialogCloseLater(QDialog *dialog)
{
    QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
}

}  // namespace varto
