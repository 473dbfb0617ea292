/*
 * Builds the texts, the SMS recipient and the document folder of one teacher, and ties them to the
 * teachers' window. Everything starts from TeacherCurrent, which copies the list's current row
 * into a map by field name; the other functions work on that map and, apart from the wiring, know
 * nothing of the window. TeacherContactConnect installs handlers that take a new copy on each
 * click, so they follow the list as the operator moves through it. An empty map stands for "no
 * teacher", and the handlers test for it before they use the card, SMS or folder functions.
 */
#include "teachers/teacher_contact.h"

#include "core/branches.h"
#include "core/data_folders.h"
#include "core/messages_counters.h"
#include "core/operators.h"
#include "core/person_contact.h"
#include "core/person_folders.h"
#include "core/scanner_handoff.h"
#include "core/working_state.h"
#include "lib/text_utils.h"
#include "lib/windows_processes.h"
#include "platform/base/greek_format.h"
#include "platform/db/data_source.h"
#include "platform/os/files.h"
#include "platform/ui/events.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"
#include "teachers/frmK_Main.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QMenu>

namespace varto {

using namespace platform::ui;

namespace {

// Operation numbers handed to OperationAllowed before the folder menu opens or a phone is added
// for SMS.
constexpr long kOperationFolder = 112, kOperationSms = 113;
const QString kRule = QString(60, QLatin1Char('_'));

// The one way a field becomes text here: dates take the short form, strings and numbers their own
// text, and a value of another kind gives an empty text.
QString field(const TeacherValues &t, const char *name)
{
    const Variant v = NullToDefault(t.value(QString::fromLatin1(name)));
    if (v.isDate())
        return platform::formatDate(v.toDate());
    return v.isString() || v.isNumeric() ? v.toString() : QString();
}

}  // namespace

QString TeacherCardText(const TeacherValues &t)
{
    // Lines are kept even when their fields are empty, so each item stays at the same place on the
    // card. Labels are padded to equal length to line up the colons in a fixed-width font.
    const QStringList lines{
        field(t, "BIRTHDATE"),
        field(t, "ODOS") + QStringLiteral(", ") + field(t, "TK") + QLatin1Char(' ') + field(t, "POLH"),
        field(t, "THLEFVNA") + QStringLiteral(" FAX: ") + field(t, "FAX"),
        QStringLiteral("E-Mail          : ") + field(t, "EMAIL"),
        QStringLiteral("Ιστοσελίδα      : ") + field(t, "IPAGE"),
        kRule,
        QStringLiteral("Α.Δ.Τ.          : ") + field(t, "ADT"),
        QStringLiteral("Δ.Ο.Υ. - Α.Φ.Μ. : ") + field(t, "DOY") + QStringLiteral(" - ") + field(t, "AFM"),
        QStringLiteral("ΑΜΚΑ            : ") + field(t, "AMT"),
        kRule,
        field(t, "COMMENTS")};
    return lines.join(QStringLiteral("\r\n"));
}

QString TeacherCardTitle(const TeacherValues &t)
{
    return field(t, "EPVNYMO") + QLatin1Char(' ') + field(t, "ONOMA") + QStringLiteral(" (") + field(t, "PATRVNYMO") +
           QLatin1Char(')');
}

QString TeacherFolderIdentity(const QString &branchDbFileName, qint32 teachCode)
{
    // With branch code "01" and teacher code 25 this gives ", 01.25" and then the folder mark. The
    // code keeps the folders of two teachers with the same name apart.
    return QStringLiteral(", ") + BranchCodeGet(branchDbFileName) + QLatin1Char('.') + QString::number(teachCode) +
           QLatin1String(kPersonFolderMark);
}

QString TeacherFolderOpen(const TeacherValues &teacher, bool open)
{
    // Must stay ahead of the read of TeacherFoldersPath below, so that the path is taken from the
    // state after the preparation.
    DataFoldersPrepare();
    WorkingState &s = State();
    const QString parent = platform::os::nativePath(s.TeacherFoldersPath);
    if (parent.isEmpty())
        return QString();
    const QString name = TextTrim(field(teacher, "EPVNYMO")) + QLatin1Char(' ') + TextTrim(field(teacher, "ONOMA"));
    const QString identity =
        TeacherFolderIdentity(s.BranchDBFileName, qint32(teacher.value(QStringLiteral("TEACH_CODE")).toInt()));
    const DocumentFolder folder = DocumentFolderPrepare(parent, name, identity);
    switch (folder.state) {
    // Only this state ends the call with an empty path. A kept folder is still usable under its
    // old name, so that case warns and goes on to open and return it.
    case DocumentFolderState::NotMade:
        messageBox(GetMessage(kMsgTeacherFolderNotMade, {Variant(folder.path)}), Buttons::Ok, Icon::Exclamation);
        return QString();
    case DocumentFolderState::Kept:
        // The first argument is the name the folder would have had: only the person's name goes
        // through FileNameSafe, and the identity is added after it.
        messageBox(GetMessage(kMsgTeacherFolderKept, {Variant(FileNameSafe(Variant(name)) + identity), Variant(folder.path)}),
                   Buttons::Ok, Icon::Exclamation);
        break;
    case DocumentFolderState::Ready:
        break;
    }
    // With `open` false the folder is still prepared and its messages still appear; just the file
    // browser is left out.
    if (open)
        ShellOpen(0, QStringLiteral("Open"), folder.path, QString(), QString(), 1);
    return folder.path;
}

bool TeacherFolderScan(const TeacherValues &teacher)
{
    // The folder is also shown in the file browser. An empty path means there is nowhere to save,
    // so the scanner is not started.
    const QString folder = TeacherFolderOpen(teacher, true);
    if (folder.isEmpty())
        return false;
    return FolderScanStart(folder);
}

bool TeacherSmsAdd(const TeacherValues &t)
{
    // The last argument is a query that finds the same phone again by TEACH_CODE, passed along
    // with the phone as it stands in the list row.
    return SmsRecipientAdd(field(t, "ADVSMSPHONE"), field(t, "EPVNYMO") + QLatin1Char(' ') + field(t, "ONOMA"),
                           QStringLiteral("Καθηγητής"),
                           QStringLiteral("SELECT ADVSMSPHONE FROM K_MASTER WHERE TEACH_CODE=") + field(t, "TEACH_CODE"));
}

TeacherValues TeacherCurrent(const frmK_Main *window)
{
    TeacherValues t;
    const platform::db::DataSource *list = window->Dt_K_Master;
    const int row = list->currentRow();
    // The list can hold rows and still have no current one, hence the second test.
    if (list->rowCount() == 0 || row < 0)
        return t;
    const QList<platform::db::FieldInfo> fields = list->fields();
    for (int c = 0; c < fields.size(); ++c)
        t.insert(fields[c].name, list->value(row, c));
    return t;
}

// Call it once for a window: a second call would add the menu entries again. The handlers keep the
// bare window pointer, so the window must outlive them.
void TeacherContactConnect(frmK_Main *w)
{
    w->imgSMS->setToolTip(QStringLiteral("Στέλνει το τηλέφωνο στο χαρτοφύλακα αποστολής SMS"));
    onMouseUp(w->imgZoom, [w](int, int, QPointF) {
        const TeacherValues t = TeacherCurrent(w);
        if (!t.isEmpty())
            messageBox(TeacherCardText(t), Buttons::Ok, Icon::Information, TeacherCardTitle(t));
    });
    onMouseUp(w->imgSMS, [w](int, int, QPointF) {
        // The permission is asked first, so a refused operator gets no further even when the list
        // is empty.
        if (!OperationAllowed(kOperationSms))
            return;
        const TeacherValues t = TeacherCurrent(w);
        if (!t.isEmpty())
            TeacherSmsAdd(t);
    });

    QLabel *phone = w->Label1.value(3);
    // The pointer's x position goes to both PhoneLabelPointerSet and PhoneLabelDial, so the
    // pointer shape and the dialling judge the same spot of the label.
    MouseMovesWatch(phone, [w, phone](int, int, QPointF pos) {
        runHandler(w, QStringLiteral("Label1_MouseMove"), [&] { PhoneLabelPointerSet(w, phone, pos.x()); });
    });
    onMouseUp(phone, [w, phone](int, int, QPointF pos) {
        const TeacherValues t = TeacherCurrent(w);
        // Unlike the other handlers, this one goes on without a current teacher; the person's text
        // is then empty.
        const QString person =
            t.isEmpty() ? QString() : QStringLiteral("* ") + field(t, "EPVNYMO") + QLatin1Char(' ') + field(t, "ONOMA");
        PhoneLabelDial(w, phone, pos.x(), person);
    });

    QMenu *menu = w->mnuPopScanOpen;
    // Has no handler: choosing it simply closes the menu.
    menu->addAction(QStringLiteral("« Άκυρο »"))->setObjectName(QStringLiteral("mnuTeachFolderCancel"));
    menu->addSeparator();
    QAction *open = menu->addAction(QStringLiteral("Άνοιγμα φακέλου"));
    open->setObjectName(QStringLiteral("mnuTeachFolderOpen"));
    QAction *scan = menu->addAction(QStringLiteral("Σάρωση εγγράφου"));
    scan->setObjectName(QStringLiteral("mnuTeachFolderScan"));
    connectHandler(open, &QAction::triggered, w, "mnuTeachFolderOpen_Click", [w] {
        const TeacherValues t = TeacherCurrent(w);
        if (!t.isEmpty())
            TeacherFolderOpen(t, true);
    });
    connectHandler(scan, &QAction::triggered, w, "mnuTeachFolderScan_Click", [w] {
        const TeacherValues t = TeacherCurrent(w);
        if (!t.isEmpty())
            TeacherFolderScan(t);
    });
    onMouseUp(w->imgFolder, [w, menu](int button, int shift, QPointF pos) {
        // Qt sends the release to the widget that took the press, even when the pointer has since
        // left it. The rectangle test lets the operator press, drag away and let go without
        // opening the menu.
        if (button != 1 || shift != 0 || !w->imgFolder->rect().contains(pos.toPoint()))
            return;
        // The only permission check for the folder, made before the menu shows; the open and scan
        // entries do not ask again.
        if (OperationAllowed(kOperationFolder))
            menu->exec(QCursor::pos());
    });
}

}  // namespace varto
