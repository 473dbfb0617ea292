/*
 * Prepares a side program in one call: its name, Greek Qt texts, prompt title, test script and the
 * handler for errors that nothing else caught. The application object must exist first, because
 * the translators are attached to it.
 */
#include "lib/side_program.h"

#include "lib/fatal_error.h"

#include "platform/os/program_folder.h"
#include "platform/ui/application.h"
#include "platform/ui/prompts.h"
#include "platform/ui/script_file.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace varto {

namespace {

void loadQtTranslations()
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString &name : {QStringLiteral("qtbase_el"), QStringLiteral("qt_el")}) {
        // Lives as long as the program, as the application keeps using it.
        auto *translator = new QTranslator(QCoreApplication::instance());
        // Qt searches the translator installed last first, so qt_el goes before qtbase_el. One
        // that fails to load is deleted at once, or it would stay with the application unused.
        if (translator->load(name, folder))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}

}  // namespace

void SideProgramStart(const QString &programName, const QString &promptTitle)
{
    platform::os::setProgramName(programName);
    loadQtTranslations();
    platform::ui::setProgramTitle(promptTitle);
    platform::ui::installScriptFileFromEnvironment();
    platform::ui::Application::setLastResort([](const QString &detail) { FatalError(detail); });
}

}  // namespace varto
