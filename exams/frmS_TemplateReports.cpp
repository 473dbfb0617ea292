/*
 * Lists the Word templates of a folder and, after a yes from the user, makes a document from the
 * one picked, while a log box shows the progress. The caller must set the folder and pattern
 * before the first show, since Form_Activate fills the list then and not again. The query is read
 * at each run, from a hidden text box and a property. The constructor registers a writer that puts
 * text in the log box, and the destructor takes it away.
 */
#include "exams/frmS_TemplateReports.h"

#include "core/form_positions.h"
#include "core/messages_counters.h"
#include "exams/WordHandling.h"
#include "lib/windows_processes.h"
#include "platform/ui/events.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"
#include "platform/ui/twips.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTextCursor>
#include <algorithm>
#include <QToolButton>

namespace varto {

using namespace platform::ui;

frmS_TemplateReports::frmS_TemplateReports(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    FormBuilder b(this, "frmS_TemplateReports", QStringLiteral("Σπουδαστές - Δημιουργία εγγράφων"),
                  kTemplateReportsMinWidth, 6000);
    Label1.resize(3);
    imgFolder = b.add<QToolButton>("imgFolder", QString(), {120, 120, 480, 420});
    imgFolder->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    imgFolder->setAutoRaise(true);
    imgFolder->setToolTip(QStringLiteral("Φάκελος προτύπων αρχείων"));
    Label1[2] = b.add<QLabel>("Label1", 2, QStringLiteral("<- Φάκελος προτύπων εγγράφων"), {660, 195, 4200, 285});
    Label1[0] = b.add<QLabel>("Label1", 0, QStringLiteral(" Πρότυπα έγγραφα. \"κλικ\" για δημιουργία"),
                              {120, 660, 4800, 285});
    flb = b.add<QListWidget>("flb", QString(), {120, 960, 4800, 5040});
    flb->setProperty("controlType", QStringLiteral("FileListBox"));
    flb->setToolTip(QStringLiteral("Πατήστε με το ποντίκι επί του εγγράφου"));
    flb->setProperty("Pattern", QStringLiteral("*.doc,*.dot"));
    Label1[1] = b.add<QLabel>("Label1", 1, QStringLiteral("Πορεία διαδικασίας"), {5040, 660, 4800, 285});
    txtDebug = b.add<QPlainTextEdit>("txtDebug", QString(), {5040, 960, 7515, 5040});
    txtDebug->setReadOnly(true);
    txtDebug->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtDebug->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtDebug->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMainQuery = b.add<QPlainTextEdit>("txtMainQuery", QString(), {5040, 120, 2000, 400});
    txtMainQuery->setVisible(false);
    cmdExit = b.add<QPushButton>("cmdExit", QString(), {11955, 120, 600, 480});
    cmdExit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdExit->setToolTip(QStringLiteral("Κλείσιμο"));
    b.enterEsc(nullptr, cmdExit);
    setMinimumSize(twipsToPixelsX(kTemplateReportsMinWidth, this), twipsToPixelsY(kTemplateReportsMinHeight, this));

    onMouseUp(flb, [this](int, int, QPointF) { flb_MouseUp(); });
    onKeyPress(flb, [this](int &keyAscii) {
        if (keyAscii == key::Return) {
            keyAscii = 0;
            flb_MouseUp();
        } else if (keyAscii == key::Escape) {
            keyAscii = 0;
            close();
        }
    });
    connectHandler(imgFolder, &QToolButton::clicked, this, "imgFolder_Click", [this] { imgFolder_Click(); });
    connectHandler(cmdExit, &QPushButton::clicked, this, "cmdExit_Click", [this] { close(); });

    // The lambda holds a pointer to this window, so it must not outlive it. With replace the log
    // starts over; otherwise the text goes on a line of its own at the end.
    TemplateDebugWriterSet([this](const QString &text, bool replace) {
        if (replace)
            txtDebug->setPlainText(text);
        else
            txtDebug->setPlainText(txtDebug->toPlainText() + QStringLiteral("\n") + text);
        txtDebug->moveCursor(QTextCursor::End);
        // Paints at once: ReportCreateWord is called from the click handler, and queued paint
        // events would wait until it returns.
        txtDebug->repaint();
    });
}

frmS_TemplateReports::~frmS_TemplateReports()
{
    // Runs before Qt deletes the child controls, so the writer cannot reach a txtDebug that is
    // gone.
    TemplateDebugWriterSet(nullptr);
}

QString frmS_TemplateReports::FilePath() const
{
    return property("FilePath").toString();
}

QString frmS_TemplateReports::FilePattern() const
{
    return property("FilePattern").toString();
}

BoundSql frmS_TemplateReports::MainQuery() const
{
    BoundSql q;
    q.sql = txtMainQuery->toPlainText();
    // The values keep the order of the list, so the caller must give them in the order the text
    // uses them. An unset property gives no values.
    for (const QVariant &v : property("MainQueryParameters").toList())
        q.params.append(platform::Variant::fromQVariant(v));
    return q;
}

void frmS_TemplateReports::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        runHandler(this, "Form_Load", [this] { Form_Load(); });
    }
    runHandler(this, "Form_Activate", [this] { Form_Activate(); });
}

void frmS_TemplateReports::Form_Load()
{
    FormPositionKeep(this, false);
}

void frmS_TemplateReports::closeEvent(QCloseEvent *event)
{
    runHandler(this, "Form_Unload", [this] { FormPositionKeep(this, true); });
    QDialog::closeEvent(event);
}

void frmS_TemplateReports::FilesList()
{
    flb->clear();
    // The pattern may name several kinds: "*.doc; *.dot" is split into "*.doc" and " *.dot". The
    // trim matters, because a filter that begins with a space matches just the names that begin
    // with one.
    QStringList patterns = FilePattern().split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts);
    for (QString &p : patterns)
        p = p.trimmed();
    const QDir folder(FilePath());
    flb->addItems(folder.entryList(patterns, QDir::Files, QDir::Name | QDir::IgnoreCase));
    // No template starts out chosen, so flb_MouseUp does nothing until the user picks one.
    if (flb->count() > 0)
        flb->setCurrentRow(-1);
}

void frmS_TemplateReports::Form_Activate()
{
    if (!listSet_) {
        listSet_ = true;
        flb->setProperty("Pattern", FilePattern());
        FilesList();
    }
    if (flb->count() == 0)
        messageBox(GetMessage(274), Buttons::Ok, Icon::Information, GetMessage(273));
}

void frmS_TemplateReports::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    runHandler(this, "Form_Resize", [this] { Form_Resize(); });
}

void frmS_TemplateReports::Form_Resize()
{
    const int minW = twipsToPixelsX(kTemplateReportsMinWidth, this);
    const int minH = twipsToPixelsY(kTemplateReportsMinHeight, this);
    if (width() < minW || height() < minH) {
        resize(std::max(width(), minW), std::max(height(), minH));
        return;  // the resize comes back here
    }
    // The designed right edges, 5040 + 7515 and 11955 + 600, are both 12555, which is 120 twips
    // short of the 12675 width; that margin is kept at any width. The designed height of 6000
    // leaves the list 5880 - 960 = 4920 twips high.
    const int bottom = height() - twipsToPixelsY(120, this);
    flb->setGeometry(flb->x(), flb->y(), flb->width(), std::max(0, bottom - flb->y()));
    txtDebug->setGeometry(txtDebug->x(), txtDebug->y(), std::max(0, width() - txtDebug->x() - twipsToPixelsX(120, this)),
                          std::max(0, bottom - txtDebug->y()));
    cmdExit->move(width() - cmdExit->width() - twipsToPixelsX(120, this), cmdExit->y());
}

void frmS_TemplateReports::flb_MouseUp()
{
    // An item can be current without being selected, so both are asked for before the question.
    QListWidgetItem *item = flb->currentItem();
    if (!item || !item->isSelected() || item->text().isEmpty())
        return;
    chosen_ = item->text();
    if (messageBox(GetMessage(272, {platform::Variant(chosen_)}), Buttons::YesNo, Icon::Question, GetMessage(271)) !=
        Answer::Yes)
        return;
    // The whole window is off while the document is made, so a second click cannot start another
    // run.
    setEnabled(false);
    {
        const PointerScope hourglass;
        // The destructor turns the window on again even if ReportCreateWord throws. Declared after
        // the hourglass, it goes first, so the window is enabled before the pointer changes back.
        struct Enable {
            QWidget *w;
            ~Enable() { w->setEnabled(true); }
        } enableAgain{this};
        ReportCreateWord(chosen_, MainQuery());
    }
}

void frmS_TemplateReports::imgFolder_Click()
{
    // Nothing here reads the list again afterwards, so a template added to the folder does not
    // show up by itself.
    ShellOpen(0, QStringLiteral("Open"), FilePath(), QString(), QString(), 1);
}

}  // namespace varto
