#pragma once
// Scripted answers for the prompts of platform::ui. Every text shown is recorded; a prompt for
// which the test scripted no answer fails the test with its text (and is answered with the first
// button, or cancelled, so that the code under test goes on).

#include "platform/ui/prompts.h"

#include <QStringList>
#include <deque>
#include <gtest/gtest.h>

namespace testsupport {

struct ShownMessage {
    platform::ui::MessageRequest request;
    platform::ui::Answer answer;
};

class ScriptedPrompts final : public platform::ui::Answerer {
public:
    // Installs itself for the lifetime of the object.
    ScriptedPrompts();
    ~ScriptedPrompts() override;

    // Answers, taken in order by the next prompts of their kind.
    ScriptedPrompts &answer(platform::ui::Answer a);
    ScriptedPrompts &input(const QString &text);  // an accepted input box
    ScriptedPrompts &cancelInput();
    ScriptedPrompts &file(const QString &path);  // "" cancels
    ScriptedPrompts &color(const QColor &chosen);
    ScriptedPrompts &cancelColor();
    ScriptedPrompts &font(const QFont &chosen);
    ScriptedPrompts &cancelFont();
    // Every message box gets this answer when no scripted one is left (no failure).
    ScriptedPrompts &answerAllWith(platform::ui::Answer a);

    const std::vector<ShownMessage> &messages() const { return messages_; }
    QStringList texts() const;  // texts of every prompt, in order
    QString lastText() const;
    const QStringList &inputDefaults() const { return inputDefaults_; }  // proposed answers of input boxes
    int count() const { return int(texts_.size()); }
    void clear();

    platform::ui::Answer message(const platform::ui::MessageRequest &r) override;
    platform::ui::InputAnswer input(const platform::ui::InputRequest &r) override;
    QString file(const platform::ui::FileRequest &r) override;
    std::optional<QColor> color(const platform::ui::ColorRequest &r) override;
    std::optional<QFont> font(const platform::ui::FontRequest &r) override;
    // The fonts the font dialogs started from, in order.
    const QList<QFont> &fontsOffered() const { return fontsOffered_; }

private:
    std::deque<platform::ui::Answer> answers_;
    std::deque<platform::ui::InputAnswer> inputs_;
    std::deque<QString> files_;
    std::deque<std::optional<QColor>> colors_;
    std::deque<std::optional<QFont>> fonts_;
    QList<QFont> fontsOffered_;
    std::optional<platform::ui::Answer> all_;
    std::vector<ShownMessage> messages_;
    QStringList texts_;
    QStringList inputDefaults_;
    platform::ui::Answerer *previous_ = nullptr;
};

// Fails any test that shows a prompt without scripting it, and turns FatalError into an exception.
class PromptEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace testsupport
