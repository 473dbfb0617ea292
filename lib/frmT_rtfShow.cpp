/*
 * Builds a dialog that one rich-text box fills to its edges, and gives it a position once, at its
 * first show. The constructor sets only size and looks; placing waits for the show event, because
 * the owner's visibility and a maximised state chosen by the caller are known only then.
 */
#include "lib/frmT_rtfShow.h"

#include "lib/form_helpers.h"
#include "platform/ui/controls.h"
#include "platform/ui/rich_text_box.h"
#include "platform/ui/twips.h"

#include <QVBoxLayout>

namespace varto {

frmT_rtfShow::frmT_rtfShow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      RTB1(new platform::ui::RichTextBox(this))
{
    setObjectName(QStringLiteral("frmT_rtfShow"));
    setSizeGripEnabled(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, platform::ui::windowBackgroundColor());
    setPalette(p);
    setAutoFillBackground(true);
    resize(platform::ui::twipsToPixelsX(8445, this), platform::ui::twipsToPixelsY(5745, this));

    RTB1->setObjectName(QStringLiteral("RTB1"));
    // The box fills the window as the window is resized.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RTB1);
}

void frmT_rtfShow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (placed_)
        return;
    placed_ = true;
    // placed_ is already set here, so a window first shown maximised is not centred by a later
    // show either.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (owner && owner->isVisible()) {
        const QRect o = owner->frameGeometry();
        const QRect f = frameGeometry();
        // An owner at left 100, 1000 wide, puts a 600-wide dialog at 100 + 200 = 300.
        move(o.left() + (o.width() - f.width()) / 2, o.top() + (o.height() - f.height()) / 2);
    } else {
        FormCenter(this, true, true);
    }
}

}  // namespace varto
