#pragma once
// The money tests' data folder made ready for imports of the collection service's files: the
// folders, an operator, prompts that answer OK, and a file of lines taken and run as the window
// would, in one window's state (its line numbers go on from file to file).

#include "money_fixture.h"

#include "core/user_actions.h"
#include "core/working_state.h"
#include "platform/os/codepage.h"

#include <QDir>

namespace testsupport {

class ImportTest : public MoneyTest {
protected:
    void SetUp() override
    {
        MoneyTest::SetUp();
        varto::UserActionsDBEnsure();
        varto::WorkingState &s = varto::State();
        s.setPreparedFolders();
        s.CurrentUserName = QStringLiteral("Δοκιμαστής");
        for (const QString &folder : {s.UndoFolderPath, s.PaymentsImportsFolderPath, s.RefundImportsFolderPath})
            QDir().mkpath(folder);
        prompts_.answerAllWith(platform::ui::Answer::Ok);
    }
    // A file of the header and the lines, in Windows Greek with CR LF.
    QString importFile(const QString &header, const QStringList &lines)
    {
        QByteArray bytes;
        for (const QString &l : QStringList{header} + lines)
            bytes += platform::os::toCodePage(l, platform::os::CodePage::Windows1253) + "\r\n";
        return writeFile(QStringLiteral("in/f%1.txt").arg(++files_), bytes);
    }
    // Takes and runs such a file.
    void import(const varto::ImportKind &kind, const QString &header, const QStringList &lines)
    {
        state_.filePath = varto::ImportFileAccept(kind, importFile(header, lines), state_.importId);
        ASSERT_FALSE(state_.filePath.isEmpty()) << prompts_.lastText().toStdString();
        varto::ImportRun(kind, state_, {});
    }
    QString text(const QString &file) const
    {
        return platform::os::fromCodePage(readFile(file), platform::os::CodePage::Windows1253);
    }
    QString query(const QString &sql) const { return fields(branch_, sql); }

    ScriptedPrompts prompts_;
    varto::ImportRunState state_;
    int files_ = 0;
};

}  // namespace testsupport
