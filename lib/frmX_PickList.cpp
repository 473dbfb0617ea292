/*
 * Lets the operator pick one line of a list by key or mouse and leaves its text in the shared
 * PickListResult. The first show runs Form_Activate, which changes the mouse pointer and selects
 * the first line. Key and mouse events then end in choose or escape, which write the result before
 * they call accept or reject; both of these pass through done, where Form_Unload gives the pointer
 * back.
 */
#include "lib/frmX_PickList.h"

#include "lib/form_helpers.h"
#include "platform/ui/events.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/twips.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace varto {

QString PickListResult;

frmX_PickList::frmX_PickList(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint), List1(new QListWidget(this))
{
    setObjectName(QStringLiteral("frmX_PickList"));
    QFont formFont(QStringLiteral("Arial"));
    formFont.setPointSizeF(10.5);
    setFont(formFont);
    resize(platform::ui::twipsToPixelsX(4170, this), platform::ui::twipsToPixelsY(675, this));

    List1->setObjectName(QStringLiteral("List1"));
    // A fixed-pitch font, so that callers can line columns up with blanks.
    QFont listFont(QStringLiteral("Courier New"));
    listFont.setStyleHint(QFont::TypeWriter);
    listFont.setFixedPitch(true);
    listFont.setPointSizeF(9.75);
    List1->setFont(listFont);
    List1->setToolTip(QStringLiteral("βέλη και Enter η αριστερό 'κλικ' για επιλογή. ESC ή δεξί 'κλικ' για διαφυγή"));
    List1->setVisible(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(List1);

    platform::ui::onKeyPress(List1, [this](int &KeyAscii) { List1_KeyPress(KeyAscii); });
    platform::ui::onMouseUp(List1, [this](int Button, int Shift, QPointF pos) { List1_MouseUp(Button, Shift, pos); });
}

frmX_PickList::~frmX_PickList()
{
    // Covers a window destroyed without passing through done; after done this call has no effect.
    Form_Unload();
}

void frmX_PickList::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A further show event while the list is active must not activate again: previousPointer_
    // would then take the list's own pointer instead of the caller's.
    if (!activated_)
        platform::ui::runHandler(this, "Form_Activate", [this] { Form_Activate(); });
}

void frmX_PickList::Form_Activate()
{
    // The caller may show the hourglass during its long step; the list needs the normal pointer,
    // and the caller's pointer comes back when the list closes.
    previousPointer_ = MousePointerSet(platform::ui::kPointerDefault);
    activated_ = true;
    List1->setVisible(true);
    if (List1->count() > 0)
        List1->setCurrentRow(0);
    List1->setFocus();
}

void frmX_PickList::Form_Unload()
{
    // done and the destructor both come here; only the first call restores, so that a pointer set
    // by the caller in between is not overwritten.
    if (!activated_)
        return;
    activated_ = false;
    MousePointerSet(previousPointer_);
}

void frmX_PickList::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

void frmX_PickList::List1_KeyPress(int &KeyAscii)
{
    if (KeyAscii == platform::ui::key::Return) {
        KeyAscii = 0;
        choose();
    } else if (KeyAscii == platform::ui::key::Escape) {
        KeyAscii = 0;
        escape();
    }
}

void frmX_PickList::List1_MouseUp(int Button, int /*Shift*/, QPointF /*pos*/)
{
    if (Button == 1)
        choose();
    else
        escape();
}

void frmX_PickList::choose()
{
    const QListWidgetItem *item = List1->currentItem();
    // An empty list has no current item, and a current item may be unselected. Both give "", the
    // same text as an escape, although the dialog ends as accepted.
    PickListResult = item && item->isSelected() ? item->text() : QString();
    accept();
}

void frmX_PickList::escape()
{
    PickListResult = QString();
    reject();
}

}  // namespace varto
