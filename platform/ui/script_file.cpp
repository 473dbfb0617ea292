#include "platform/ui/script_file.h"

#include "platform/ui/prompts.h"

#include <QFile>
#include <QStringList>
#include <deque>

namespace platform::ui {

namespace {

class ScriptFileAnswerer final : public Answerer {
public:
    explicit ScriptFileAnswerer(const QString &path) : log_(scriptTranscriptPath(path))
    {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            for (const QString &raw : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
                QString line = raw;
                if (line.endsWith(QLatin1Char('\r')))
                    line.chop(1);
                if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
                    continue;
                const qsizetype blank = line.indexOf(QLatin1Char(' '));
                const QString word = blank < 0 ? line : line.left(blank);
                const QString rest = blank < 0 ? QString() : line.mid(blank + 1);
                if (word == QLatin1String("answer"))
                    answers_.push_back(Answer(rest.trimmed().toInt()));
                else if (word == QLatin1String("input"))
                    inputs_.push_back({true, rest});
                else if (word == QLatin1String("cancel-input"))
                    inputs_.push_back({false, QString()});
                else if (word == QLatin1String("file"))
                    files_.push_back(rest);
                else if (word == QLatin1String("color"))
                    colors_.push_back(QColor(rest.trimmed()));
                else if (word == QLatin1String("cancel-color"))
                    colors_.push_back(std::nullopt);
            }
        }
    }

    Answer message(const MessageRequest &r) override
    {
        const QList<Answer> buttons = buttonsOf(r.buttons);
        Answer a = buttons.value(qBound(1, r.defaultButton, int(buttons.size())) - 1, Answer::Ok);
        if (!answers_.empty()) {
            a = answers_.front();
            answers_.pop_front();
        }
        write(QStringLiteral("message"), QString::number(int(a)), r.text);
        return a;
    }

    InputAnswer input(const InputRequest &r) override
    {
        InputAnswer a;
        if (!inputs_.empty()) {
            a = inputs_.front();
            inputs_.pop_front();
        }
        // A masked input is a password: the transcript says it was typed, not what.
        const QString typed = r.masked ? QStringLiteral("(masked)") : a.text;
        write(QStringLiteral("input"), a.accepted ? typed : QStringLiteral("(cancel)"), r.prompt);
        return a;
    }

    QString file(const FileRequest &r) override
    {
        QString a;
        if (!files_.empty()) {
            a = files_.front();
            files_.pop_front();
        }
        write(QStringLiteral("file"), a, r.title);
        return a;
    }

    std::optional<QColor> color(const ColorRequest &r) override
    {
        std::optional<QColor> a;
        if (!colors_.empty()) {
            a = colors_.front();
            colors_.pop_front();
        }
        write(QStringLiteral("color"), a ? a->name() : QStringLiteral("(cancel)"), r.title);
        return a;
    }

private:
    void write(const QString &kind, const QString &answer, QString text) const
    {
        text.replace(QLatin1String("\r\n"), QLatin1String("\\n")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
        QFile f(log_);
        if (f.open(QIODevice::Append))
            f.write((kind + QLatin1Char('\t') + answer + QLatin1Char('\t') + text + QLatin1Char('\n')).toUtf8());
    }

    QString log_;
    std::deque<Answer> answers_;
    std::deque<InputAnswer> inputs_;
    std::deque<QString> files_;
    std::deque<std::optional<QColor>> colors_;
};

}  // namespace

QString scriptTranscriptPath(const QString &scriptPath)
{
    return scriptPath + QStringLiteral(".log");
}

bool installScriptFileFromEnvironment()
{
    const QString path = qEnvironmentVariable(kTestScriptVariable);
    if (path.isEmpty())
        return false;
    // Lives as long as the program: the answerer is asked until the last prompt.
    static ScriptFileAnswerer answerer(path);
    setAnswerer(&answerer);
    return true;
}

}  // namespace platform::ui
