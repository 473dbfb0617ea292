/*
 * Turns the folder list file into checked lines, and the verdict on a line into text for the
 * operator. The reader keeps rejected lines beside usable ones, marked by kind, so a caller can
 * offer the good ones and explain the rest through the message function.
 */
#include "shell/data_folder_list.h"

#include "lib/files.h"
#include "lib/model_databases.h"
#include "lib/text_utils.h"
#include "platform/base/error.h"
#include "platform/os/files.h"

#include <QRegularExpression>

namespace varto {

QList<DataFolderLine> DataFoldersListRead(const QString &listPath)
{
    QString text;
    try {
        text = TextRead(listPath);
    } catch (const platform::Error &) {
        return {};  // vanished or locked since it was seen: no usable line
    }
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QList<DataFolderLine> lines;
    for (const QString &raw : text.split(lineEnd)) {
        DataFolderLine line;
        line.text = TextTrim(raw);
        if (line.text.isEmpty())
            continue;
        const qsizetype eq = line.text.indexOf(QLatin1Char('='));
        if (eq < 0) {
            line.kind = DataFolderLine::Kind::NoFolderPart;
        } else {
            line.name = TextTrim(line.text.left(eq));
            // The section ends at a second "=", so "Live = D:\A = old" gives the name Live and the
            // folder D:\A.
            line.folder = TextTrim(line.text.mid(eq + 1).section(QLatin1Char('='), 0, 0));
            const QString common = platform::os::joinPath(platform::os::nativePath(line.folder),
                                                          ModelDatabasePlace(QStringLiteral("COMMON")));
            // The kind starts as Usable, so only a failed check changes it. The check uses the
            // native form of the path, while the folder stays as written for the message.
            if (!FileExists(common))
                line.kind = DataFolderLine::Kind::NoCommonDatabase;
        }
        lines.append(line);
    }
    return lines;
}

QString DataFolderLineMessage(const DataFolderLine &line)
{
    switch (line.kind) {
    case DataFolderLine::Kind::NoCommonDatabase:
        return QString::fromUtf8(kDataFolderMissingMessage) + QStringLiteral("\r\n") + line.folder;
    case DataFolderLine::Kind::NoFolderPart:
        return QString::fromUtf8(kDataFolderLineWithoutFolderMessage) + QStringLiteral("\r\n") + line.text;
    case DataFolderLine::Kind::Usable: break;
    }
    return QString();
}

}  // namespace varto
