#pragma once
// Every message box, input box and file dialog of the programs goes through these functions. A
// program shows real Qt dialogs; a test installs an answerer that records each text shown and
// hands back scripted answers.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QWidget;

namespace platform::ui {

// Button sets, icons and answers keep the numbers of the original run time, because stored
// settings and callers compare with them.
enum class Buttons { Ok = 0, OkCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum class Icon { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
enum class Answer { None = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageRequest {
    QString text;
    QString title;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    int defaultButton = 1;  // 1..3, counted in the order of the button set
};

struct InputRequest {
    QString prompt;
    QString title;
    QString defaultText;
    bool masked = false;  // a password: the typing is not shown
};

struct InputAnswer {
    bool accepted = false;
    QString text;
};

enum class FileDialogKind { Open, Save, Folder };

struct FileRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString title;
    QString directory;
    QString filter;  // Qt filter text, e.g. "Εικόνες (*.jpg *.png)"
};

struct ColorRequest {
    QString title;
    QColor initial;  // the colour the dialog starts from
};

struct FontRequest {
    QString title;
    QFont initial;  // the font the dialog starts from (family, size, bold, italic)
};

// Receives every prompt. The default answerer shows Qt dialogs.
class Answerer {
public:
    virtual ~Answerer() = default;
    virtual Answer message(const MessageRequest &request) = 0;
    virtual InputAnswer input(const InputRequest &request) = 0;
    // The chosen path, or "" when the operator cancelled.
    virtual QString file(const FileRequest &request) = 0;
    // The chosen colour, or nothing when the operator cancelled (what an answerer that is never
    // asked for colours answers).
    virtual std::optional<QColor> color(const ColorRequest &) { return std::nullopt; }
    // The chosen font, or nothing when the operator cancelled.
    virtual std::optional<QFont> font(const FontRequest &) { return std::nullopt; }
};

// Replaces the answerer; returns the previous one (nullptr means the dialog answerer).
Answerer *setAnswerer(Answerer *answerer);
Answerer *answerer();

// The title that prompts carry when the caller gives none: the program's title.
void setProgramTitle(const QString &title);
QString programTitle();

Answer messageBox(const QString &text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                  const QString &title = QString(), int defaultButton = 1);
// The run time's input box: the typed text, or "" when the operator cancels.
QString inputBox(const QString &prompt, const QString &title = QString(), const QString &defaultText = QString(),
                 bool *accepted = nullptr);
// An input box whose typing is masked (a password); the text is handed back and nowhere kept.
QString passwordBox(const QString &prompt, const QString &title = QString(), bool *accepted = nullptr);
QString openFileName(const QString &title, const QString &directory, const QString &filter);
QString saveFileName(const QString &title, const QString &directory, const QString &filter);
QString folderName(const QString &title, const QString &directory);
// The run time's colour dialog, starting from the initial colour: the colour chosen, or nothing
// when the operator cancels.
std::optional<QColor> chooseColor(const QColor &initial, const QString &title = QString());
// The run time's font dialog, starting from the initial font: the font chosen, or nothing when
// the operator cancels.
std::optional<QFont> chooseFont(const QFont &initial, const QString &title = QString());

// The buttons of a set in their order, for answerers and for the dialog.
QList<Answer> buttonsOf(Buttons buttons);

}  // namespace platform::ui
