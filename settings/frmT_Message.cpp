#include "settings/frmT_Message.h"

#include "core/working_state.h"
#include "platform/os/files.h"
#include "platform/ui/twips.h"

#include <QApplication>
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
    setAutoFillBackground(true);
    QPalette window = palette();
    window.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    setPalette(window);
    // Without a window frame, a thin line keeps the box apart from what lies under it.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#frmT_Message { border: 1px solid palette(dark); }"));

    // The logo is the window's picture: drawn from the top-left corner at its own size, under the text.
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->move(0, 0);

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setText(QStringLiteral("Παρακαλώ περιμένετε"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    Label1->setAutoFillBackground(false);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(13.5);
    font.setBold(true);
    Label1->setFont(font);
    QPalette white = Label1->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(white);
    Label1->setGeometry(platform::ui::twipsToPixels({600, 120, 7815, 2655}, this));
    Label1->raise();
    Form_Load();
}

void frmT_Message::Form_Load()
{
    using namespace platform::ui;
    // 640 by 360 pixels of the screen, whatever its twips per pixel.
    const QSize size(640, 360);
    setFixedSize(size);
    // The first logo file found is the picture; one that cannot be read leaves the window without.
    const QPixmap picture(InstitutionLogoPath());
    imgLogo->setVisible(!picture.isNull());
    imgLogo->setPixmap(picture);
    imgLogo->resize(picture.size());
    imgLogo->lower();
    const QRect screen = screenOf(this)->availableGeometry();
    move(screen.center() - QPoint(size.width() / 2, size.height() / 2));
}

}  // namespace varto
