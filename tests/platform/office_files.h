#pragma once
// Looking into office files from tests: zip packages through the unzip program, as an outside
// reader sees them.

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace officefiles {

// True when unzip finds the package whole (every entry's checksum right).
inline bool zipIsWhole(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-tq"), path});
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// One entry of a zip package; empty when it is missing.
inline QByteArray zipEntry(const QString &path, const QString &entry)
{
    // unzip takes entry names as wildcard patterns, in which "[" opens a set.
    QString pattern = entry;
    pattern.replace(QLatin1Char('['), QStringLiteral("[[]"));
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, pattern});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QByteArray();
    return p.readAllStandardOutput();
}

// True when xmllint finds the XML well-formed (every character one that XML may carry).
inline bool xmlIsWellFormed(const QByteArray &xml)
{
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("-")});
    p.write(xml);
    p.closeWriteChannel();
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace officefiles
