#include "settings/frmT_Message.h"

#include "core/working_state.h"
#include "platform/os/files.h"
#include "platform/ui/twips.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

namespace varto {

QString InstitutionLogoPath()
{
    const QString folder = State().PicturesFolderPath;
    if (folder.isEmpty())
        return QString();
    for (const char *extension : {"JPG", "PNG", "GIF", "BMP", "WMF", "EMF", "RLE"}) {
        // a listing compares names without regard to case, as the original file system did
        const auto found = platform::os::listFolder(folder, QStringLiteral("Logo.") + QLatin1String(extension), 0);
        if (!found.isEmpty())
            return platform::os::joinPath(platform::os::nativePath(folder), found.first().name);
    }
    return QString();
}

frmT_Message::frmT_Message(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), imgLogo(new QLabel(this)), Label1(new QLabel(this))
{
    setObjectName(QStringLiteral("frmT_Message"));
    setWindowTitle(QStringLiteral("Παρακαλώ περιμένετε"));
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setText(QStringLiteral("Παρακαλώ περιμένετε"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(12);
    font.setBold(true);
    Label1->setFont(font);
    // Without a window frame, a thin line keeps the box apart from what lies under it.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#frmT_Message { border: 1px solid palette(dark); }"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(platform::ui::twipsToPixelsX(120, this), platform::ui::twipsToPixelsY(120, this),
                               platform::ui::twipsToPixelsX(120, this), platform::ui::twipsToPixelsY(120, this));
    layout->addWidget(imgLogo);
    layout->addWidget(Label1, 1);
    Form_Load();
}

void frmT_Message::Form_Load()
{
    const QSize size(platform::ui::twipsToPixelsX(6000, this), platform::ui::twipsToPixelsY(1800, this));
    setFixedSize(size);
    const QString logo = InstitutionLogoPath();
    const QPixmap picture(logo);
    imgLogo->setVisible(!picture.isNull());
    if (!picture.isNull()) {
        const int side = size.height() - platform::ui::twipsToPixelsY(240, this);
        imgLogo->setPixmap(picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    const QRect screen = platform::ui::screenOf(this)->availableGeometry();
    move(screen.center() - QPoint(size.width() / 2, size.height() / 2));
}

}  // namespace varto
