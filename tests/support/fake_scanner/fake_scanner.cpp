// A stand-in for the scanner program in the students' tests: started through the launcher with
// the scanner's arguments, it publishes a window "Skanitor Pane" as the scanner does and behaves
// as $VARTO_FAKE_SCANNER says:
//   crop       after 2.5 s writes a red 106 x 101 picture as PNG into the hand-off file
//              (second argument), then closes its window;
//   nopicture  closes its window after 2.5 s without a picture;
//   never      ends at once without a window;
//   stay       keeps its window until it is asked to close (a minute at most);
//   save       keeps its window for ten seconds.
// With $VARTO_FAKE_SCANNER_LOG its arguments are written there, one a line, when it starts.
#include "platform/os/window_directory.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTimer>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    const QString log = qEnvironmentVariable("VARTO_FAKE_SCANNER_LOG");
    if (!log.isEmpty()) {
        QFile f(log);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(arguments.join(QLatin1Char('\n')).toUtf8());
    }
    const QString mode = qEnvironmentVariable("VARTO_FAKE_SCANNER");
    if (mode == QLatin1String("never"))
        return 0;

    platform::os::publishWindows(QString());
    QWidget window;
    window.setWindowTitle(QStringLiteral("Skanitor Pane"));
    window.resize(300, 200);
    window.show();

    if (mode == QLatin1String("crop")) {
        QTimer::singleShot(2500, &window, [&] {
            QImage crop(106, 101, QImage::Format_RGB32);
            crop.fill(Qt::red);
            const QString target = arguments.value(1);
            const QString part = target + QStringLiteral(".part");
            if (!target.isEmpty() && crop.save(part, "PNG")) {
                QFile::remove(target);
                QFile::rename(part, target);
            }
            window.close();
        });
    } else if (mode == QLatin1String("nopicture")) {
        QTimer::singleShot(2500, &window, [&] { window.close(); });
    } else if (mode == QLatin1String("save")) {
        QTimer::singleShot(10000, &window, [&] { window.close(); });
    } else {
        QTimer::singleShot(60000, &window, [&] { window.close(); });
    }
    const int code = app.exec();
    platform::os::unpublishWindows();
    return code;
}
