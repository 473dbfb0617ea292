/*
 * Turns requests for messages, texts, files, colours and fonts into answers. The free functions
 * fill in the title, pack the arguments into a request and pass it to answerer(), which is the
 * installed one or else the Qt dialogs of DialogAnswerer. Installed answerer and program title are
 * plain globals shared by all callers. Cancelling comes back as an empty string, an empty optional
 * or, for messages, an answer of the button set.
 */
#include "platform/ui/prompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace platform::ui {

namespace {

class DialogAnswerer final : public Answerer {
public:
    Answer message(const MessageRequest &r) override
    {
        // The active window becomes the parent, so the box stays in front of it; with none active
        // the box stands alone.
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(r.title);
        box.setText(r.text);
        switch (r.icon) {
        case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
        case Icon::Question: box.setIcon(QMessageBox::Question); break;
        case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case Icon::Information: box.setIcon(QMessageBox::Information); break;
        case Icon::None: break;
        }
        const QList<Answer> answers = buttonsOf(r.buttons);
        // Holds the buttons at the same positions as answers, because Qt may lay them out in the
        // platform's order; an index found in one list is valid in the other.
        QList<QAbstractButton *> buttons;
        for (Answer a : answers) {
            QMessageBox::StandardButton sb = QMessageBox::Ok;
            switch (a) {
            case Answer::Ok: sb = QMessageBox::Ok; break;
            case Answer::Cancel: sb = QMessageBox::Cancel; break;
            case Answer::Abort: sb = QMessageBox::Abort; break;
            case Answer::Retry: sb = QMessageBox::Retry; break;
            case Answer::Ignore: sb = QMessageBox::Ignore; break;
            case Answer::Yes: sb = QMessageBox::Yes; break;
            case Answer::No: sb = QMessageBox::No; break;
            case Answer::None: break;
            }
            buttons << box.addButton(sb);
        }
        // The number counts from 1 and is clamped to the set: for Yes, No, Cancel a 2 gives index
        // 1, No, while 0 gives Yes and 9 gives Cancel.
        const int def = qBound(1, r.defaultButton, int(buttons.size())) - 1;
        box.setDefaultButton(static_cast<QPushButton *>(buttons.at(def)));
        // Esc and the close box answer Cancel where the set has it, or press the sole button; for
        // the other sets the choice is left to Qt.
        if (answers.contains(Answer::Cancel))
            box.setEscapeButton(buttons.at(answers.indexOf(Answer::Cancel)));
        else if (answers.size() == 1)
            box.setEscapeButton(buttons.at(0));
        box.exec();
        const int i = buttons.indexOf(box.clickedButton());
        // Without a clicked button that is in the list the index is -1, and the answer is Cancel
        // if the set has it, otherwise its first button.
        return i < 0 ? (answers.contains(Answer::Cancel) ? Answer::Cancel : answers.first()) : answers.at(i);
    }

    InputAnswer input(const InputRequest &r) override
    {
        bool ok = false;
        const QString text = QInputDialog::getText(QApplication::activeWindow(), r.title, r.prompt,
                                                   r.masked ? QLineEdit::Password : QLineEdit::Normal,
                                                   r.defaultText, &ok);
        // Text from a cancelled dialog is dropped, so an answer that was not accepted has no text.
        return {ok, ok ? text : QString()};
    }

    QString file(const FileRequest &r) override
    {
        QWidget *parent = QApplication::activeWindow();
        switch (r.kind) {
        case FileDialogKind::Open: return QFileDialog::getOpenFileName(parent, r.title, r.directory, r.filter);
        case FileDialogKind::Save: return QFileDialog::getSaveFileName(parent, r.title, r.directory, r.filter);
        case FileDialogKind::Folder: return QFileDialog::getExistingDirectory(parent, r.title, r.directory);
        }
        // Reached only by a kind outside the enumeration, which answers like a cancelled dialog.
        return QString();
    }

    std::optional<QColor> color(const ColorRequest &r) override
    {
        QColorDialog dialog(r.initial, QApplication::activeWindow());
        dialog.setWindowTitle(r.title);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.selectedColor();
    }

    std::optional<QFont> font(const FontRequest &r) override
    {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, r.initial, QApplication::activeWindow(), r.title);
        // getFont() hands back the initial font on cancel, so only the flag tells a cancel from
        // choosing the same font again.
        if (!ok)
            return std::nullopt;
        return chosen;
    }
};

DialogAnswerer &dialogAnswerer()
{
    static DialogAnswerer a;
    return a;
}

// Not owned: whoever installs an answerer keeps it alive until another, or nullptr, replaces it.
Answerer *g_answerer = nullptr;
QString g_title;

// The title is settled before the request is built, so an installed answerer sees the same title
// as the operator would.
QString titleOr(const QString &title)
{
    return title.isEmpty() ? programTitle() : title;
}

}  // namespace

// Returning the old pointer lets a caller put it back afterwards; nullptr is a valid value both
// ways and stands for the dialogs.
Answerer *setAnswerer(Answerer *a)
{
    Answerer *old = g_answerer;
    g_answerer = a;
    return old;
}

// The result is never null, which is why the functions below use it unchecked.
Answerer *answerer()
{
    return g_answerer ? g_answerer : &dialogAnswerer();
}

void setProgramTitle(const QString &title)
{
    g_title = title;
}

QString programTitle()
{
    if (!g_title.isEmpty())
        return g_title;
    // Until a title is set, or after an empty one is set, the application name stands in.
    return QCoreApplication::applicationName();
}

// The order here is what defaultButton counts in, and the first entry can be the fallback answer
// of a closed box, so reordering a set changes results.
QList<Answer> buttonsOf(Buttons b)
{
    switch (b) {
    case Buttons::Ok: return {Answer::Ok};
    case Buttons::OkCancel: return {Answer::Ok, Answer::Cancel};
    case Buttons::AbortRetryIgnore: return {Answer::Abort, Answer::Retry, Answer::Ignore};
    case Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::YesNo: return {Answer::Yes, Answer::No};
    case Buttons::RetryCancel: return {Answer::Retry, Answer::Cancel};
    }
    // A value outside the enumeration, say a cast number, gets a lone OK, so the list is never
    // empty and the dialog can rely on a first button.
    return {Answer::Ok};
}

Answer messageBox(const QString &text, Buttons buttons, Icon icon, const QString &title, int defaultButton)
{
    return answerer()->message({text, titleOr(title), buttons, icon, defaultButton});
}

// An empty text confirmed with OK and a cancel both return an empty string; a caller that must
// tell them apart passes accepted.
QString inputBox(const QString &prompt, const QString &title, const QString &defaultText, bool *accepted)
{
    const InputAnswer a = answerer()->input({prompt, titleOr(title), defaultText});
    if (accepted)
        *accepted = a.accepted;
    return a.accepted ? a.text : QString();
}

QString passwordBox(const QString &prompt, const QString &title, bool *accepted)
{
    // The last value sets masked, and the default text stays empty so that no password is offered
    // in advance.
    const InputAnswer a = answerer()->input({prompt, titleOr(title), QString(), true});
    if (accepted)
        *accepted = a.accepted;
    return a.accepted ? a.text : QString();
}

QString openFileName(const QString &title, const QString &directory, const QString &filter)
{
    return answerer()->file({FileDialogKind::Open, titleOr(title), directory, filter});
}

QString saveFileName(const QString &title, const QString &directory, const QString &filter)
{
    return answerer()->file({FileDialogKind::Save, titleOr(title), directory, filter});
}

QString folderName(const QString &title, const QString &directory)
{
    // The filter is empty because the folder dialog takes none.
    return answerer()->file({FileDialogKind::Folder, titleOr(title), directory, QString()});
}

std::optional<QColor> chooseColor(const QColor &initial, const QString &title)
{
    // An empty optional means cancelled, which keeps it distinct from choosing the initial colour
    // again.
    return answerer()->color({titleOr(title), initial});
}

std::optional<QFont> chooseFont(const QFont &initial, const QString &title)
{
    return answerer()->font({titleOr(title), initial});
}

}  // namespace platform::ui
