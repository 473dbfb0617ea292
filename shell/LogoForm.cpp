#include "shell/LogoForm.h"

#include "core/instances.h"
#include "core/invoice_numbering_move.h"
#include "core/lookups.h"
#include "core/settings.h"
#include "core/text_log.h"
#include "core/working_state.h"
#include "lib/fatal_error.h"
#include "lib/files.h"
#include "lib/form_helpers.h"
#include "lib/registry.h"
#include "lib/text_utils.h"
#include "lib/windows_processes.h"
#include "platform/base/conversions.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"
#include "shell/MDIMain.h"
#include "shell/check_in.h"
#include "shell/command_files.h"
#include "shell/frmGetCode.h"
#include "shell/startup.h"
#include "shell/startup_checks.h"

#include <QCoreApplication>
#include <QPainter>

namespace varto {

namespace {

// How long the start waits for an instance that works alone (the roll-over) to let new ones in;
// the signal files then tell whether the start may go on.
constexpr int kRegisterWaitMs = 3000;

[[noreturn]] void viewStartRefuse(const QString &detail)
{
    platform::ui::messageBox(QString::fromUtf8(kViewStartRefusedMessage), platform::ui::Buttons::Ok,
                             platform::ui::Icon::Critical);
    ProgramEndNow(detail, 1);
}

}  // namespace

LogoForm::LogoForm(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("LogoForm"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
}

void LogoForm::ProgressWrite(const QString &line)
{
    ProgressLines << line;
    repaint();
    QCoreApplication::processEvents();
}

void LogoForm::LogoLoad()
{
    const QString file = FileFindWithExtensions(State().PicturesFolderPath, QStringLiteral("Logo"),
                                                QStringLiteral("JPG,PNG,GIF,BMP,WMF,EMF,RLE"));
    if (!file.isEmpty() && Picture.load(file))
        update();
}

void LogoForm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!Picture.isNull())
        p.drawPixmap(rect(), Picture);
    const int lineHeight = fontMetrics().height();
    int y = lineHeight + 8;
    for (const QString &line : ProgressLines) {
        p.drawText(12, y, line);
        y += lineHeight;
    }
}

MDIMain *LogoForm::Form_Load(const QStringList &arguments)
{
    resize(640, 360);
    WorkingState &s = State();
    s.InstanceGUID = GuidCreate(true);

    const StartArguments start = StartArgumentsSplit(arguments);
    s.StartedFromView = StartedFromViewText(start.commandLine);
    std::optional<ViewToken> token;
    if (s.StartedFromView) {
        token = ViewTokenClaim(start.viewToken);
        if (!token)
            viewStartRefuse(QStringLiteral("FROMVIEW without a valid token"));
    } else {
        CommandFilesRun();
    }

    MousePointerSet(platform::ui::kPointerHourglass);
    FormCenter(this, true, true);
    show();
    QCoreApplication::processEvents();

    ProgressWrite(QString::fromLatin1(kProgressSettingUp));
    SetupPathsAndSettings(token);
    LogoLoad();
    ProgressWrite(QString::fromLatin1(kProgressChecking));
    // Registered before the signal files are read, so that an instance that works alone from now
    // on (the roll-over, the last one's exit) sees this one.
    InstanceRegister(kRegisterWaitMs);
    SignalFilesCheck();
    LogWrite(QStringLiteral("LogoForm"));

    if (token) {
        if (!OperatorWithoutLoginLoad(token))
            viewStartRefuse(QStringLiteral("FROMVIEW token without an operator"));
    } else if (platform::parseBool(NullToDefault(SettingGet(QStringLiteral("askcode")))).value_or(false)) {
        LoginShow();
        MousePointerSet(platform::ui::kPointerHourglass);
    } else {
        OperatorWithoutLoginLoad(std::nullopt);
    }

    StartupBranchAndSchool(token);
    if (s.StartedFromView) {
        // Looked up in the branch database this instance works on.
        const qint32 number = ViewStudentNumber(start.commandLine);
        s.StartStudentID = number > 0 ? qint32(StudentIDByAGM(number)) : 0;
    }
    InvoicesUpdateToVersion22();
    if (!s.StartedFromView) {
        ProgramRegistryRecordWrite();
        CheckIn();
    }

    // The caption was set with the branch (BranchMakeCurrent); the main window shows it.
    auto *main = new MDIMain;
    main->Form_Load();
    hide();
    main->show();
    MousePointerSet(platform::ui::kPointerDefault);
    return main;
}

}  // namespace varto
