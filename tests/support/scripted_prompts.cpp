/*
 * Answers the program's prompts from queues that a test fills beforehand, one queue for each kind
 * of prompt, and records what was asked. Answers leave their queue in the order they were added. A
 * prompt that finds its queue empty fails the test but still returns an answer, so the code under
 * test goes on instead of waiting for a user; only message boxes have a standing answer to fall
 * back on. Between tests' own objects a strict answerer is in place, installed by the environment
 * together with the fatal exit hook.
 */
#include "support/scripted_prompts.h"

#include "support/fatal.h"

namespace testsupport {

using platform::ui::Answer;

ScriptedPrompts::ScriptedPrompts()
{
    // The earlier answerer is kept so that the destructor can put it back; objects in nested
    // scopes therefore have to end in reverse order.
    previous_ = platform::ui::setAnswerer(this);
}

ScriptedPrompts::~ScriptedPrompts()
{
    platform::ui::setAnswerer(previous_);
}

ScriptedPrompts &ScriptedPrompts::answer(Answer a)
{
    answers_.push_back(a);
    return *this;
}

ScriptedPrompts &ScriptedPrompts::input(const QString &text)
{
    // The first member tells whether the box was confirmed, so an empty text that was confirmed
    // differs from a cancelled box.
    inputs_.push_back({true, text});
    return *this;
}

ScriptedPrompts &ScriptedPrompts::cancelInput()
{
    inputs_.push_back({false, QString()});
    return *this;
}

ScriptedPrompts &ScriptedPrompts::file(const QString &path)
{
    files_.push_back(path);
    return *this;
}

ScriptedPrompts &ScriptedPrompts::color(const QColor &chosen)
{
    colors_.push_back(chosen);
    return *this;
}

ScriptedPrompts &ScriptedPrompts::font(const QFont &chosen)
{
    fonts_.push_back(chosen);
    return *this;
}

ScriptedPrompts &ScriptedPrompts::cancelFont()
{
    // An empty optional in the queue is a scripted cancel, while an empty queue means that no
    // dialog was expected.
    fonts_.push_back(std::nullopt);
    return *this;
}

ScriptedPrompts &ScriptedPrompts::cancelColor()
{
    colors_.push_back(std::nullopt);
    return *this;
}

ScriptedPrompts &ScriptedPrompts::answerAllWith(Answer a)
{
    // Used for message boxes only, and only once the queued answers have run out.
    all_ = a;
    return *this;
}

QStringList ScriptedPrompts::texts() const
{
    return texts_;
}

QString ScriptedPrompts::lastText() const
{
    return texts_.isEmpty() ? QString() : texts_.last();
}

void ScriptedPrompts::clear()
{
    // Drops what was recorded; queued answers and the standing answer stay in force.
    messages_.clear();
    texts_.clear();
    inputDefaults_.clear();
    fontsOffered_.clear();
}

// Looks for an answer in the queue first, then in the standing answer, and otherwise reports a
// failure.
Answer ScriptedPrompts::message(const platform::ui::MessageRequest &r)
{
    texts_ << r.text;
    Answer a;
    if (!answers_.empty()) {
        a = answers_.front();
        answers_.pop_front();
        // A queued answer that the box does not offer fails the test, since a user could not have
        // given it; it is returned all the same.
        const auto allowed = platform::ui::buttonsOf(r.buttons);
        if (!allowed.contains(a))
            ADD_FAILURE() << "scripted answer " << int(a)
                          << " is not a button of the message: " << r.text.toStdString();
    } else if (all_) {
        a = *all_;
    } else {
        ADD_FAILURE() << "unexpected message box: " << r.text.toStdString();
        // The first button of the box stands in, so that the caller gets an answer it offers.
        a = platform::ui::buttonsOf(r.buttons).first();
    }
    // Recorded after the choice, because the entry holds the request together with the answer
    // given.
    messages_.push_back({r, a});
    return a;
}

platform::ui::InputAnswer ScriptedPrompts::input(const platform::ui::InputRequest &r)
{
    texts_ << r.prompt;
    inputDefaults_ << r.defaultText;
    if (inputs_.empty()) {
        ADD_FAILURE() << "unexpected input box: " << r.prompt.toStdString();
        return {false, QString()};
    }
    auto a = inputs_.front();
    inputs_.pop_front();
    return a;
}

QString ScriptedPrompts::file(const platform::ui::FileRequest &r)
{
    texts_ << r.title;
    if (files_.empty()) {
        ADD_FAILURE() << "unexpected file dialog: " << r.title.toStdString();
        return QString();
    }
    QString p = files_.front();
    files_.pop_front();
    return p;
}

std::optional<QColor> ScriptedPrompts::color(const platform::ui::ColorRequest &r)
{
    texts_ << r.title;
    if (colors_.empty()) {
        ADD_FAILURE() << "unexpected colour dialog: " << r.title.toStdString();
        return std::nullopt;
    }
    auto c = colors_.front();
    colors_.pop_front();
    return c;
}

std::optional<QFont> ScriptedPrompts::font(const platform::ui::FontRequest &r)
{
    texts_ << r.title;
    // The font preselected in the dialog is recorded even when the dialog was not expected.
    fontsOffered_ << r.initial;
    if (fonts_.empty()) {
        ADD_FAILURE() << "unexpected font dialog: " << r.title.toStdString();
        return std::nullopt;
    }
    auto f = fonts_.front();
    fonts_.pop_front();
    return f;
}

namespace {
// Used when a test installs no answerer of its own: every prompt is a failure.
class StrictAnswerer final : public platform::ui::Answerer {
public:
    Answer message(const platform::ui::MessageRequest &r) override
    {
        ADD_FAILURE() << "unexpected message box: " << r.text.toStdString();
        return platform::ui::buttonsOf(r.buttons).first();
    }
    platform::ui::InputAnswer input(const platform::ui::InputRequest &r) override
    {
        ADD_FAILURE() << "unexpected input box: " << r.prompt.toStdString();
        return {false, QString()};
    }
    QString file(const platform::ui::FileRequest &r) override
    {
        ADD_FAILURE() << "unexpected file dialog: " << r.title.toStdString();
        return QString();
    }
    std::optional<QColor> color(const platform::ui::ColorRequest &r) override
    {
        ADD_FAILURE() << "unexpected colour dialog: " << r.title.toStdString();
        return std::nullopt;
    }
    std::optional<QFont> font(const platform::ui::FontRequest &r) override
    {
        ADD_FAILURE() << "unexpected font dialog: " << r.title.toStdString();
        return std::nullopt;
    }
};
// Static, because the answerer is installed by pointer and must outlive the tests that run with
// it.
StrictAnswerer g_strict;
}  // namespace

void PromptEnvironment::SetUp()
{
    // Runs before the first test, so a ScriptedPrompts made in a test finds this answerer as the
    // previous one and returns to it.
    platform::ui::setAnswerer(&g_strict);
    installFatalHook();
}

void PromptEnvironment::TearDown()
{
    platform::ui::setAnswerer(nullptr);
}

}  // namespace testsupport
