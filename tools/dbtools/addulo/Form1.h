#pragma once
// The record-adding program's only window: the progress log txtInfo over the whole client area and
// the quit picture pctQuit over its bottom right corner, shown at the end. The run (addulo.h)
// starts at the first activation and writes every line through InfoAppend; after it the window
// waits 30 seconds for reading and closes. Closing it at any moment ends the program: during the
// run, the action under way is rolled back and the run stops at its next log line.

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QPlainTextEdit;

namespace addulo {

class Form1 : public QWidget {
public:
    explicit Form1(QString programFolder, QWidget *parent = nullptr);

    QPlainTextEdit *txtInfo = nullptr;
    QLabel *pctQuit = nullptr;
    QLabel *pLight = nullptr;
    QLabel *pDark = nullptr;

    // One line of the log (with an em-dash underline when asked); the log scrolls to it, window
    // events are handled and the program waits 0.1 s. Raises RunClosed once the window is closed.
    void InfoAppend(const QString &text, bool underline);
    // The log's whole text, lines ended by CR LF.
    const QString &infoText() const { return info_; }
    bool quitLit() const { return lit_; }

    // How the window waits (0.1 s after each log line, 30 s at the end); tests make it instant or
    // act in it. The default waits with window events handled.
    using Wait = std::function<void(int milliseconds)>;
    static void setWait(Wait wait);

    void Form_Load();
    void Form_Resize();
    void Form_Activate();
    void pctQuit_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void wait(int milliseconds);

    QString programFolder_;
    QString info_;
    bool activated_ = false;
    bool running_ = false;
    bool closed_ = false;
    bool lit_ = false;
};

}  // namespace addulo
