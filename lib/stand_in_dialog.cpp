/*
 * Fills a given dialog with two texts and a closing button, fixes its size and hands back the
 * controls so that the calling form can keep them.
 */
#include "lib/stand_in_dialog.h"

#include "platform/ui/form_builder.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace varto {

StandInControls StandInDialogBuild(QDialog *dialog, const char *name, const QString &caption, const QStringList &lines,
                                   const QString &missingText)
{
    constexpr int kWidth = 6000, kHeight = 2900;
    platform::ui::FormBuilder b(dialog, name, caption, kWidth, kHeight);
    dialog->setModal(true);
    StandInControls c;
    c.lblInfo = b.add<QLabel>("lblInfo", lines.join(QLatin1Char('\n')), {240, 180, kWidth - 480, 1300});
    // Long lines wrap within the label's 5520 units of width, which is 6000 less a margin of 240
    // on each side.
    c.lblInfo->setWordWrap(true);
    c.lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    c.lblMissing = b.add<QLabel>("lblMissing", missingText, {240, 1560, kWidth - 480, 600});
    c.lblMissing->setWordWrap(true);
    c.cmdClose = b.add<QPushButton>("cmdClose", QStringLiteral("Κλείσιμο"), {(kWidth - 1500) / 2, 2280, 1500, 420});
    b.enterEsc(c.cmdClose, c.cmdClose);
    // Closing goes through accept, so a click ends the dialog with the Accepted result.
    QObject::connect(c.cmdClose, &QPushButton::clicked, dialog, &QDialog::accept);
    dialog->setFixedSize(dialog->size());
    return c;
}

}  // namespace varto
