#include "core/maker_messages.h"

#include "core/text_log.h"
#include "lib/network.h"
#include "lib/text_utils.h"

#include "platform/os/installation.h"
#include "platform/ui/prompts.h"

#include <QUrl>

namespace varto {

QString MakerServiceAddress()
{
    QString address = platform::os::installationSetting(QString::fromLatin1(kMakerServiceAddressSetting)).trimmed();
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

QString MakerServiceUrl(const QString &path)
{
    const QString address = MakerServiceAddress();
    const QString serial = platform::os::installationSetting(QString::fromLatin1(kInstallationSerialSetting)).trimmed();
    if (address.isEmpty() || serial.isEmpty())
        return QString();
    // Every character but letters, digits and "-._~" is encoded, "+" and "&" too, which a web
    // server would otherwise read as a blank or as the start of another key.
    return address + path + QStringLiteral("?SerialNo=") + QString::fromLatin1(QUrl::toPercentEncoding(serial));
}

void MakerMessagesCheck()
{
    const QString askUrl = MakerServiceUrl(QStringLiteral("/API_Varto/GetNewMessage.php"));
    if (askUrl.isEmpty())
        return;
    const QString answer = HttpGet(askUrl);
    if (TextIsDigits(answer, true))
        return;
    platform::ui::messageBox(answer, platform::ui::Buttons::Ok, platform::ui::Icon::Information,
                             QStringLiteral("Έχετε μήνυμα από την ΚΕΛΣΟΡΙΑ"));
    LogWrite(QStringLiteral("Messages: ") +
             HttpGet(MakerServiceUrl(QStringLiteral("/API_Varto/DeleteClientMessage.php"))));
}

}  // namespace varto
