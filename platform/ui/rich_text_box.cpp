/*
 * Loads a file's bytes whole and passes them to the RTF reader, which fills the document of this
 * read-only text view.
 */
#include "platform/ui/rich_text_box.h"

#include "platform/base/error.h"
#include "platform/office/rtf_reader.h"

#include <QFile>
#include <QFileInfo>

namespace platform::ui {

RichTextBox::RichTextBox(QWidget *parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void RichTextBox::setFileName(const QString &path)
{
    if (!QFileInfo(path).isFile())
        throw platform::Error(platform::Error::FileNotFound, QStringLiteral("File not found"), path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw platform::Error(platform::Error::PermissionDenied, QStringLiteral("Permission denied"), path);
    const QByteArray data = f.readAll();
    platform::office::readRtf(data, document());
    // Set only once the load has gone through, so after a throw fileName() still gives the earlier
    // path.
    fileName_ = path;
}

}  // namespace platform::ui
