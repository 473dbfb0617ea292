/*
 * Reads and writes registry values as text and keeps a program's installation record there. Each
 * access first turns the numeric root key into a hive; an unknown root makes a read give its
 * fallback and a write do nothing. The record functions go through RegStringWrite and
 * RegStringRead and build their key with one shared helper, so what the writer stores the reader
 * finds.
 */
#include "lib/registry.h"

#include "lib/text_utils.h"
#include "platform/os/clock.h"
#include "platform/os/codepage.h"
#include "platform/os/program_folder.h"
#include "platform/os/registry.h"
#include "platform/ui/prompts.h"

#include <QCoreApplication>
#include <QVersionNumber>

namespace varto {

namespace os = platform::os;

namespace {

// Byte size of a text value with its closing NUL, as the registry stores it.
qsizetype storedSize(const QString &text)
{
    return os::toCodePage(text, os::CodePage::Windows1253).size() + 1;
}

bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return true;
    default: return false;
    }
}

// A list of strings becomes one text with commas between its items, so both readers can treat it
// like a plain value.
QString textOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

QString recordKey(const QString &title)
{
    return QStringLiteral("SOFTWARE\\Kelsoria\\") + title + QStringLiteral("\\Application");
}

}  // namespace

bool RegKeyExists(quint32 rootKey, const QString &subKey)
{
    const auto hive = os::registryHiveOf(rootKey);
    return hive && os::registryKeyExists(*hive, subKey);
}

QString RegGetString(const QString &subKey, const QString &valueName, const QString &defaultValue, quint32 rootKey)
{
    const auto hive = os::registryHiveOf(rootKey);
    if (!hive)
        return defaultValue;
    const auto value = os::registryValue(*hive, subKey, valueName);
    if (!value)
        return defaultValue;
    const QString text = textOf(*value);
    // The size is in code page bytes and includes the closing NUL: 249 bytes of text count as 250
    // and pass, 250 bytes count as 251 and give the default.
    if (storedSize(text) > 250)
        return defaultValue;
    return TextCutAtNul(text);
}

void RegStringWrite(quint32 rootKey, const QString &subKey, const QString &valueName, QString &value)
{
    if (value.isEmpty())
        value = QStringLiteral(" ");
    if (const auto hive = os::registryHiveOf(rootKey))
        os::setRegistryValue(*hive, subKey, valueName, value);
}

QString RegStringRead(quint32 rootKey, const QString &subKey, const QString &valueName)
{
    const auto hive = os::registryHiveOf(rootKey);
    if (!hive)
        return QString();
    const auto value = os::registryValue(*hive, subKey, valueName);
    if (!value)
        return QString();
    // Numbers are answered before the size test, since their decimal text is far below the limit.
    if (isNumber(*value))
        return QString::number(value->toLongLong());
    const QString text = textOf(*value);
    if (storedSize(text) > 255)
        return QString();
    return text;
}

void ProgramRegistryRecordWrite()
{
    const QString key = recordKey(platform::ui::programTitle());
    QString folder = os::programFolder();
    // The size test keeps a folder that is a lone slash; stripped to nothing, it would be stored
    // as a blank.
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    // The texts are made anew for each root because RegStringWrite takes them by reference and may
    // change them.
    for (quint32 root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        QString exe = os::programName() + QStringLiteral(".EXE");
        QString path = folder;
        QString version = ProgramVersionText();
        RegStringWrite(root, key, QStringLiteral("EXEName"), exe);
        RegStringWrite(root, key, QStringLiteral("FolderPath"), path);
        RegStringWrite(root, key, QStringLiteral("Version"), version);
        // Capital MM is the month and small mm the minutes, so 2:07:09 in the afternoon ends the
        // stamp with 140709.
        QString stamp = os::now().toString(QStringLiteral("yyyyMMdd,HHmmss"));
        RegStringWrite(root, key, QStringLiteral("LU"), stamp);
    }
}

QString ProgramRegistryRecordRead(const QString &programTitle, bool fromCurrentUser)
{
    const QString title = programTitle.isEmpty() ? platform::ui::programTitle() : programTitle;
    const QString key = recordKey(title);
    const quint32 root = fromCurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
    QStringList values;
    for (const char *name : {"EXEName", "FolderPath", "Version", "LU"})
        values << RegStringRead(root, key, QString::fromLatin1(name));
    const QString record = values.join(QLatin1Char(';'));
    // Four empty values still join to three semicolons, which is how a missing record shows. A
    // record that lacks only its version keeps the empty place, so fields can be told by position.
    return record == QLatin1String(";;;") ? QString() : record;
}

QString ProgramVersionText()
{
    const QVersionNumber v = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    return QStringLiteral("%1.%2.%3").arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion());
}

}  // namespace varto
