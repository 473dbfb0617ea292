#include "core/text_log.h"

#include "core/working_state.h"
#include "lib/fatal_error.h"
#include "lib/files.h"

#include "platform/os/clock.h"
#include "platform/os/system_info.h"
#include "platform/ui/active_form.h"

#include <QCoreApplication>
#include <QFile>
#include <fcntl.h>
#include <unistd.h>

namespace varto {

namespace {

// Lines go out whole, at once, and nothing is held back in the program; before a fatal end the
// system is asked to put what it holds of the log on the disk.
void textLogFlush()
{
    const QString path = TextLogPath();
    if (path.isEmpty())
        return;
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

QString TextLogPath()
{
    const QString folder = State().DataFolderPath;
    // Without a data folder the name would land in the root of the file system.
    if (folder.isEmpty())
        return QString();
    return folder + QLatin1Char('/') + QString::fromUtf8(kTextLogFile);
}

bool LogWrite(const QString &text) noexcept
{
    try {
        static const int flush = FatalErrorAddFlush(textLogFlush);
        Q_UNUSED(flush);
        const QString path = TextLogPath();
        if (path.isEmpty())
            return false;
        // The names come from the system layer directly: the library's lookups end the program
        // when the system gives no name, and a log line must never do that.
        const QStringList fields = {
            State().InstanceGUID,
            platform::os::now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
            platform::os::computerHostName(),
            platform::os::sessionUserName(),
            QString(),
            QString::number(QCoreApplication::applicationPid()),
            // Written also when no form is active: the lines of start-up and of the end matter most.
            platform::ui::activeFormCaption().value_or(QString()),
            text,
        };
        return TextFileAppend(path, fields.join(QLatin1Char(';')));
    } catch (...) {
        return false;
    }
}

}  // namespace varto
