#pragma once
// The rich-text box: shows an RTF (or plain text) file named by its file-name property.

#include <QTextEdit>

namespace platform::ui {

class RichTextBox : public QTextEdit {
public:
    explicit RichTextBox(QWidget *parent = nullptr);

    // Loads and shows the file. A missing file raises error 53, an unreadable one error 70; the
    // box keeps what it showed before.
    void setFileName(const QString &path);
    QString fileName() const { return fileName_; }

private:
    QString fileName_;
};

}  // namespace platform::ui
