// The main window's commands with their rights checks, its load and activation, and the side menu.
#include "shell/MDIMain.h"

#include "../core/core_state_fixture.h"
#include "core/messages_counters.h"
#include "core/operators.h"
#include "core/working_state.h"
#include "platform/os/installation.h"
#include "platform/ui/twips.h"
#include "settings/frmT_SMSFolder.h"
#include "settings/settings.h"
#include "shell/main_commands.h"
#include "shell/main_layout.h"
#include "support/modal_window.h"
#include "support/recording_launcher.h"
#include "support/scripted_prompts.h"
#include "support/test_pictures.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>
#include <memory>

using namespace varto;
using platform::Variant;
using platform::ui::Answer;

namespace {

// Drives the main window through its menu actions and handlers, over the test databases. Prompts
// are answered by prompts_ and program starts are recorded by launcher_, so a test reads the
// effect from those, from the use counters and from the USERS row. Rights, settings and registered
// windows are usually prepared first, then load() builds the window. Names put in registered_ are
// unregistered in TearDown, since the registry is shared beyond the fixture object.
class MainCommands : public testsupport::CoreStateTest {
protected:
    void SetUp() override
    {
        CoreStateTest::SetUp();
        // The terminal name matches the TERMINALS row inserted below, so the session runs on a
        // known station.
        State().TerminalName = QStringLiteral("ΓΡΑΦΕΙΟ");
        State().CurrentUserCode = BuiltInUserCode();
        State().CurrentUserID = 1;
        exec(common_, QStringLiteral("INSERT INTO TERMINALS (COMPUTERNAME) VALUES ('ΓΡΑΦΕΙΟ')"));
        // An empty hook takes the place of the current one, which is kept and put back in
        // TearDown.
        previousDuties_ = SetDutiesHook([] {});
    }
    void TearDown() override
    {
        // The window goes first, while the registered targets, the hook and the databases it may
        // use are still there.
        main_.reset();
        for (const QString &name : registered_)
            MainTargetUnregister(name);
        SetDutiesHook(previousDuties_);
        CoreStateTest::TearDown();
    }
    // Runs Form_Load but not the activation, so a test can look at the state between the two. A
    // second call replaces the window; the new one is constructed before the old one is destroyed.
    MDIMain &load()
    {
        main_ = std::make_unique<MDIMain>();
        main_->Form_Load();
        return *main_;
    }
    void setting(const QString &name, const QString &value)
    {
        // Only updates: a name without a row in SYSTEM_ZQ leaves everything unchanged. Tests call
        // this before load() so that the new window is loaded with the value.
        exec(common_, QStringLiteral("UPDATE SYSTEM_ZQ SET LINE_VALUE = ? WHERE LINE_NAME = ?"), {value, name});
    }
    void exclude(const QString &operations) { State().CurrentUserOperationsExcluded = operations; }
    void trigger(const char *item)
    {
        QAction *a = main_->findChild<QAction *>(QLatin1String(item));
        // A failed ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_NE(a, nullptr) << item;
        a->trigger();
    }
    qint64 uses(long operation, const char *column = "TotalEntries") const
    {
        // The column name is put into the text because SQL cannot bind identifiers. SUM over no
        // rows is null, so IFNULL turns an operation never used into 0.
        return scalar(common_, QStringLiteral("SELECT IFNULL(SUM(%1), 0) FROM AppOperationsUse WHERE AppOperationsID = %2")
                                   .arg(QLatin1String(column))
                                   .arg(operation))
            .toInt();
    }
    QString refusal(long operation) const
    {
        // Rebuilds the expected wording from the operation's own row, as number and then "team,
        // name", so the tests do not depend on the stored texts.
        const Variant what = scalar(common_, QStringLiteral("SELECT IFNULL(TeamDefinition, '') || ', ' || "
                                                            "IFNULL(Name, '') FROM AppOperations WHERE ID = %1")
                                                 .arg(operation));
        return GetMessage(236, {Variant(QString::number(operation)), what});
    }
    QString notice(const char *window) const { return GetMessage(kMsgWindowNotBuilt, {Variant(QLatin1String(window))}); }
    void registerChild(const char *name)
    {
        registered_.append(QLatin1String(name));
        // The maker keeps the pointer, not a copy of the text, so name must outlive the
        // registration; the callers pass string literals. The object name is what tests use to
        // recognise the opened window.
        MainWindowRegister(QLatin1String(name), [name](QWidget *parent) {
            auto *w = new QWidget(parent);
            w->setObjectName(QLatin1String(name));
            return w;
        });
    }
    Variant userField(const char *field) const
    {
        return scalar(common_, QStringLiteral("SELECT %1 FROM USERS WHERE USER_ID = 1").arg(QLatin1String(field)));
    }

    std::unique_ptr<MDIMain> main_;
    testsupport::ScriptedPrompts prompts_;
    testsupport::RecordingLauncher launcher_;
    QStringList registered_;
    DutiesHook previousDuties_;
};

TEST_F(MainCommands, ARefusedStudentsCommandIsRefusedFromTheMenuTheSideMenuAndThePictureButton)
{
    // Excluding operation 1 blocks the students command; the three calls below reach it by
    // different routes and must give the same refusal.
    exclude(QStringLiteral("1,7"));
    load();
    prompts_.answerAllWith(Answer::Ok);
    trigger("mnuMainStudents");
    main_->lblMenu_Click(0);
    main_->imgMainMenu_Click(0);
    EXPECT_EQ(prompts_.texts(), QStringList(3, refusal(1)));
    EXPECT_EQ(uses(1, "RejectedEntries"), 3);

    // A report-view instance runs the students command at every activation.
    State().StartedFromView = true;
    main_->Form_Activate();
    main_->Form_Activate();
    // Three refusals from above plus one for each of the two activations.
    EXPECT_EQ(uses(1, "RejectedEntries"), 5);
    // isHidden tells whether a widget was hidden itself; isVisible would be false here anyway, as
    // the main window is never shown.
    EXPECT_TRUE(main_->picMenu->isHidden());
    EXPECT_TRUE(main_->PicMenuImage->isHidden());
}

TEST_F(MainCommands, EachCommandChecksItsOwnOperation)
{
    ASSERT_TRUE(platform::os::setInstallationSetting(QString::fromLatin1(kMakerIntroPageSetting),
                                                     QStringLiteral("https://example.invalid/varto")));
    QStringList everything;
    // Excludes operations 1 to 200, so a command that still works is one that does not depend on
    // these rights.
    for (int op = 1; op <= 200; ++op)
        everything.append(QString::number(op));
    exclude(everything.join(QLatin1Char(',')));
    load();
    prompts_.answerAllWith(Answer::Ok);
    trigger("mnuEsEjOld");
    trigger("mnuInfo");
    EXPECT_EQ(prompts_.texts(), (QStringList{refusal(6), refusal(83)}));
    trigger("mnuMyPage");  // the maker's page opens for every operator
    EXPECT_EQ(launcher_.openedWithDesktop(), QStringList{QStringLiteral("https://example.invalid/varto")});
    EXPECT_EQ(prompts_.count(), 2);
    trigger("mnuParlino");  // refused once, at the menu
    EXPECT_EQ(prompts_.count(), 3);
    // TotalEntries also counts the refused attempt, which is why it is already 1 before the
    // command is allowed.
    EXPECT_EQ(uses(25), 1);

    exclude(QString());
    prompts_.clear();
    bool opened = false;
    // The handlers are set up before the trigger, because the modal window blocks trigger() until
    // it closes. The first clicks the picture, the second rejects the window.
    testsupport::whileModal<frmT_SMSFolder>(
        [&opened](frmT_SMSFolder &w) {
            opened = true;
            w.lblMenu[7]->click();
        },
        [](frmT_SMSFolder &w) { w.reject(); });
    trigger("mnuParlino");  // allowed: counted by the menu and by the SMS picture
    // One refused attempt from before, plus one count by the menu and one by the picture.
    EXPECT_EQ(uses(25), 3);
    EXPECT_TRUE(opened);
    EXPECT_EQ(prompts_.count(), 0);
}

TEST_F(MainCommands, SetsStatisticsAndTheProceduresOfReports)
{
    load();
    prompts_.answerAllWith(Answer::Ok);
    trigger("mnuSets");
    // With no set stored the command shows message 210 for information instead of opening an empty
    // window.
    ASSERT_EQ(prompts_.count(), 1);
    EXPECT_EQ(prompts_.messages()[0].request.text, GetMessage(210));
    EXPECT_EQ(prompts_.messages()[0].request.icon, platform::ui::Icon::Information);
    // DELETED = 0 makes this a live set, the one entry the window is then expected to list.
    exec(branch_, QStringLiteral("INSERT INTO M_SET (SET_NAME, SET_INDEX_NAME, DELETED) VALUES ('Τρίο', 'ΤΡΙΟ', 0)"));
    int sets = 0;
    testsupport::whileModal<frmSET_Gen>(
        [&sets](frmSET_Gen &w) {
            sets = w.DBLSets->count();
            w.cmdExit->click();
        },
        [](frmSET_Gen &w) { w.done(0); });
    trigger("mnuSets");
    EXPECT_EQ(sets, 1) << "the sets window opens on the live set";
    // Still the one message from the first attempt: with a set present nothing is announced.
    EXPECT_EQ(prompts_.count(), 1);

    prompts_.clear();
    trigger("mnuStatStart");  // no statistics program: nothing at all
    EXPECT_EQ(launcher_.count(), 0);
    EXPECT_EQ(prompts_.count(), 0);
    // The program is looked up at each use, so creating the file after load() is enough. It gets
    // the execute permission and is started with the branch database path as its one argument.
    const QString sumra = writeFile(QStringLiteral("program/SUMRA"), "#!/bin/sh\n");
    QFile::setPermissions(sumra, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    trigger("mnuStatStart");
    EXPECT_TRUE(launcher_.launched(sumra, {State().BranchDBPath}));
    // Two, because the attempt without the program was counted as well.
    EXPECT_EQ(uses(16), 2);

    int printed = 0;
    // Procedures do not pass through registerChild, so the name is listed by hand for TearDown to
    // unregister. The procedure writes to the local counter and must not outlive this test.
    registered_.append(QStringLiteral("ExamListSpecialPrint"));
    MainProcedureRegister(QStringLiteral("ExamListSpecialPrint"), [&] { ++printed; });
    trigger("mnuExamList");
    // Side menu label 10 runs the same procedure as the menu entry, so the counter reaches 2.
    main_->lblMenu_Click(10);
    EXPECT_EQ(printed, 2);
    MainTargetUnregister(QStringLiteral("ExamListGeneralPrint"));  // a procedure not plugged in says so
    trigger("mnuExamListGen");
    EXPECT_EQ(prompts_.lastText(), notice("ExamListGeneralPrint"));
}

TEST_F(MainCommands, AChildWindowOpensOnceMaximisedInFrontAndAnUnbuiltOneSaysSo)
{
    registerChild("frmK_Main");
    registerChild("frmGR_Main");
    load();
    main_->show();
    trigger("mnuMainTeachers");
    trigger("mnuMainGroups");
    trigger("mnuMainTeachers");
    const QList<QMdiSubWindow *> subs = main_->MDIArea->subWindowList();
    // Three commands but two windows: the second call for the teachers brings the open window to
    // the front instead of making another.
    ASSERT_EQ(subs.size(), 2);
    QMdiSubWindow *active = main_->MDIArea->activeSubWindow();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->widget()->objectName(), QStringLiteral("frmK_Main"));
    EXPECT_TRUE(active->isMaximized());
    // The count follows the commands, not the windows made.
    EXPECT_EQ(uses(2), 2);

    // A window that is not plugged in says so (the partners' window, taken out for the while).
    const WindowMaker partners = MainWindowMaker(QStringLiteral("frmCO_MAIN"));
    MainTargetUnregister(QStringLiteral("frmCO_MAIN"));
    prompts_.answer(Answer::Ok);
    trigger("mnuMainCoopers");
    EXPECT_EQ(prompts_.texts(), QStringList{notice("frmCO_MAIN")});
    EXPECT_EQ(uses(4), 1) << "the rights check comes first";
    if (partners)
        MainWindowRegister(QStringLiteral("frmCO_MAIN"), partners);

    // A modal window that is plugged in opens over the main window and is waited for.
    registered_.append(QStringLiteral("frmO_Genika"));
    QString shownModal;
    MainWindowRegister(QStringLiteral("frmO_Genika"), [&](QWidget *parent) {
        auto *d = new QDialog(parent);
        // The timer fires once the dialog's own event loop runs. Accepting the dialog there is
        // what lets the trigger below return, and its name and modality are noted while it is
        // open.
        QTimer::singleShot(0, d, [d, &shownModal] {
            shownModal = d->objectName() + (d->isModal() ? QStringLiteral(" modal") : QString());
            d->accept();
        });
        return d;
    });
    trigger("mnuGenika");
    EXPECT_EQ(shownModal, QStringLiteral("frmO_Genika modal"));
}

TEST_F(MainCommands, ANewStationFitsTheScreenAndAStoredPlaceIsKeptUnlessFarOff)
{
    load();
    const QRect screen = main_->screen()->geometry();
    // A margin of 1000 twips on every side: the window starts at 1000, 1000 and is 2000 twips
    // smaller than the screen both ways. The tolerance of 2 pixels absorbs rounding in the
    // conversion.
    EXPECT_EQ(main_->pos(), QPoint(platform::ui::twipsToPixelsX(1000), platform::ui::twipsToPixelsY(1000)));
    EXPECT_NEAR(main_->width(), screen.width() - platform::ui::twipsToPixelsX(2000), 2);
    EXPECT_NEAR(main_->height(), screen.height() - platform::ui::twipsToPixelsY(2000), 2);

    const QSize s(19200, 14400);
    const Variant null = Variant::null();
    // The arguments are top, left, width, height and then the screen size, whereas QRect takes
    // left first. A null top means that no place is stored.
    EXPECT_FALSE(StoredMainPlace(null, Variant(100.0), Variant(9000.0), Variant(6000.0), s));
    // A top of -600 is too far off and is refused, while -400 further down is kept as it is.
    EXPECT_FALSE(StoredMainPlace(Variant(-600.0), Variant(100.0), Variant(9000.0), Variant(6000.0), s));
    // On a screen 19200 wide, a left edge of 18701 would leave just 499 units in view, and the
    // place is refused.
    EXPECT_FALSE(StoredMainPlace(Variant(300.0), Variant(18701.0), Variant(9000.0), Variant(6000.0), s));
    EXPECT_EQ(StoredMainPlace(Variant(-400.0), Variant(100.0), Variant(9000.0), Variant(6000.0), s),
              std::optional<QRect>(QRect(100, -400, 9000, 6000)));
    // Once a top is stored, the other nulls are read as 0 rather than discarding the place.
    EXPECT_EQ(StoredMainPlace(Variant(300.0), null, null, null, s), std::optional<QRect>(QRect(0, 300, 0, 0)));
    // 19200 - 2000 = 17200 and 14400 - 2000 = 12400.
    EXPECT_EQ(FitToScreenPlace(s), QRect(1000, 1000, 17200, 12400));
}

TEST_F(MainCommands, TheWindowFadesInAtItsFirstActivationUnlessItIsAReportView)
{
    setting(QStringLiteral("Sys_DimMainScreenOnStart"), QStringLiteral("False"));
    load();
    // The window is fully transparent between load and first activation; without Form_Activate it
    // would stay unseen.
    EXPECT_EQ(main_->windowOpacity(), 0.0);
    main_->Form_Activate();
    EXPECT_EQ(main_->windowOpacity(), 1.0);

    State().StartedFromView = true;
    // Loads again with the report-view flag set: this window is opaque from the start and the
    // activation leaves it so.
    load();
    EXPECT_EQ(main_->windowOpacity(), 1.0);
    main_->Form_Activate();
    EXPECT_EQ(main_->windowOpacity(), 1.0);
    // ... and opens the students' form, as the report view's caller expects.
    ASSERT_NE(main_->MDIArea->activeSubWindow(), nullptr);
    EXPECT_EQ(main_->MDIArea->activeSubWindow()->widget()->objectName(), QStringLiteral("StudentsForm"));
    EXPECT_TRUE(prompts_.texts().isEmpty());
}

TEST_F(MainCommands, WithoutBackgroundPictureThePanelsStayLeftAndTheMoveButtonStoresTheEdge)
{
    // 4 stands for the right edge, so a left result below shows that the missing picture overrules
    // the stored edge.
    exec(common_, QStringLiteral("UPDATE USERS SET picMenuPosition = 4 WHERE USER_ID = 1"));
    setting(QStringLiteral("Sys_PreventDrowingMDIPicture"), QStringLiteral("True"));
    load();
    main_->show();
    EXPECT_TRUE(main_->BackgroundPicture().isNull());
    EXPECT_EQ(main_->SidePanelsAlignNow(), kAlignLeft);

    setting(QStringLiteral("Sys_PreventDrowingMDIPicture"), QStringLiteral("False"));
    exec(common_, QStringLiteral("UPDATE USERS SET picMenuPosition = NULL WHERE USER_ID = 1"));
    // Loads a fresh window, so that the picture setting and the cleared edge are both taken up.
    load();
    main_->show();
    EXPECT_FALSE(main_->BackgroundPicture().isNull());
    EXPECT_EQ(main_->SidePanelsAlignNow(), kAlignLeft) << "no stored edge means the left one";
    registerChild("frmK_Main");
    trigger("mnuMainTeachers");
    // A real mouse click on the move label, not a direct call of the handler. It closes the open
    // child windows, stores the opposite edge and realigns the panels.
    QTest::mouseClick(main_->lblMenu[24], Qt::LeftButton);
    // Lets the child windows finish closing before they are counted.
    QCoreApplication::processEvents();
    EXPECT_FALSE(main_->ChildFormsOpen());
    EXPECT_EQ(userField("picMenuPosition"), Variant(4));
    EXPECT_EQ(main_->SidePanelsAlignNow(), kAlignRight);
    // On the right edge the order from left to right is the work area, the picture strip, then the
    // menu panel.
    EXPECT_GT(main_->picMenu->x(), main_->PicMenuImage->x());
    EXPECT_GT(main_->PicMenuImage->x(), main_->MDIArea->x());

    trigger("mnuMainTeachers");
    // Label 23 closes the open child windows, which leaves label 22 with nothing to close.
    main_->lblMenu_Click(23);
    QCoreApplication::processEvents();
    EXPECT_FALSE(main_->ChildFormsOpen());

    // The answer must be queued before the click, and No keeps the program running.
    prompts_.answer(Answer::No);
    main_->lblMenu_Click(22);  // nothing open: the exit asks
    EXPECT_EQ(prompts_.texts(), QStringList{QStringLiteral("Θέλετε πράγματι να τερματίσετε το πρόγραμμα;")});
}

TEST_F(MainCommands, HoverTurnsOneLabelWhiteAndThePanelResetsThemOnce)
{
    load();
    const QColor normal = QApplication::palette().color(QPalette::WindowText);
    const auto colour = [&](int i) { return main_->lblMenu[i]->palette().color(QPalette::WindowText); };
    main_->lblMenu_MouseMove(3);
    EXPECT_EQ(colour(3), QColor(255, 255, 255));
    EXPECT_EQ(colour(4), normal);
    // Moving straight from one label to another restores the first, without the panel's own move
    // event in between.
    main_->lblMenu_MouseMove(5);
    EXPECT_EQ(colour(3), normal);
    EXPECT_EQ(colour(5), QColor(255, 255, 255));
    main_->Form_MouseMove();
    EXPECT_EQ(colour(5), normal);
    // Once clean, moving over the panel again leaves the labels alone.
    QPalette p = main_->lblMenu[6]->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    // Red acts as a marker: a second reset would paint it back to the normal colour.
    main_->lblMenu[6]->setPalette(p);
    main_->Form_MouseMove();
    EXPECT_EQ(colour(6), QColor(Qt::red));
}

TEST_F(MainCommands, AChosenHeadingColourIsStoredForAllFiveAndACancelStoresNothing)
{
    load();
    // Cancelling the colour dialog must leave the field null, not write a list of defaults.
    prompts_.cancelColor();
    main_->lblMenuHead_Click(2);
    EXPECT_TRUE(userField("MainHeadLabelColors").isNull());
    prompts_.color(QColor(10, 20, 30));
    main_->lblMenuHead_Click(2);
    // The number is red + 256 * green + 65536 * blue: 10 + 5120 + 1966080 = 1971210. It takes the
    // third of five places, as heading 2 counts from zero; the others are written as 0.
    EXPECT_EQ(userField("MainHeadLabelColors"), Variant(QStringLiteral("0,0,1971210,0,0")));
    EXPECT_EQ(main_->shpLabel[2]->property("BackColor").toLongLong(), 1971210);

    // A shorter stored list leaves the other plates as they are.
    exec(common_, QStringLiteral("UPDATE USERS SET MainHeadLabelColors = '255,65280' WHERE USER_ID = 1"));
    // Reads the stored list again and repaints the plates. Two values reach plates 0 and 1, and
    // plate 2 keeps the colour chosen earlier.
    main_->SideMenuSync();
    EXPECT_EQ(main_->shpLabel[0]->property("BackColor").toLongLong(), 255);
    EXPECT_EQ(main_->shpLabel[1]->property("BackColor").toLongLong(), 65280);
    EXPECT_EQ(main_->shpLabel[2]->property("BackColor").toLongLong(), 1971210);
}

TEST_F(MainCommands, TheMenusAndTheSideMenuCarryTheirGreekCaptions)
{
    load();
    main_->setWindowTitle(QStringLiteral("Varto 2000 - Ωδείο Δοκιμής - Κεντρικό"));
    main_->resize(1280, 860);
    main_->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(main_->findChild<QAction *>(QStringLiteral("mnuFolders"))->text(), QStringLiteral("Φάκελοι"));
    EXPECT_EQ(main_->findChild<QAction *>(QStringLiteral("mnuTaxBook"))->text(), QStringLiteral("Μητρώο σπουδαστών"));
    EXPECT_EQ(main_->lblMenu[21]->text(), QStringLiteral("Διαφορα άλλα"));
    EXPECT_EQ(main_->lblMenu[21]->toolTip(),
              QStringLiteral("Κωδικοί χειριστών, μεταβλητές του προγράμματος, εκτυπωτές, αργίες κ.τ.λ."));
    EXPECT_EQ(main_->lblMenu[22]->property("Tag").toString(), QStringLiteral("mnuMainStudents"));
    EXPECT_EQ(main_->lblMenuHead[3]->text(), QStringLiteral("Στατιστικά"));
    // These labels draw their signs as text, so each character must exist in the label's font; a
    // missing one would appear as an empty box.
    for (QLabel *l : {main_->lblMenu[0], main_->lblMenuHead[0], main_->lblMenu[22], main_->lblMenu[23], main_->lblMenu[24],
                      main_->imgInfo, main_->imgSMSFolder})
        for (const QChar c : l->text())
            EXPECT_TRUE(QFontMetrics(l->font()).inFont(c)) << l->text().toStdString();
    EXPECT_FALSE(testsupport::saveTestPicture(main_.get(), QStringLiteral("MDIMain")).isEmpty());
}

TEST(MainLayout, ColoursAndEdgesAsStored)
{
    // Red sits in the lowest byte and blue in the highest, the reverse of the usual RGB hex order.
    EXPECT_EQ(ColorNumber(QColor(241, 191, 73)), 241 + 256 * 191 + 65536 * 73);
    EXPECT_EQ(ColorOfNumber(ColorNumber(QColor(1, 2, 3))), QColor(1, 2, 3));
    const QList<QColor> five(5, QColor(Qt::black));
    EXPECT_EQ(HeadColorsText(five), QStringLiteral("0,0,0,0,0"));
    // A bad entry keeps the current colour at its own place without shifting the rest: x is no
    // number, the third is empty, 16777216 is one above the largest 24-bit colour, and the fifth
    // is absent.
    EXPECT_EQ(HeadColorsApplied(QStringLiteral("255,x,,16777216"), five),
              (QList<QColor>{QColor(255, 0, 0), Qt::black, Qt::black, Qt::black, Qt::black}));
    // Of these stored values 4 alone gives the right edge; 3, 0 and null fall back to the left.
    for (const auto &[stored, align] : std::vector<std::pair<Variant, int>>{
             {Variant(4), kAlignRight}, {Variant(3), kAlignLeft}, {Variant(0), kAlignLeft}, {Variant::null(), kAlignLeft}})
        EXPECT_EQ(SidePanelsAlign(stored), align) << stored.toString().toStdString();
    EXPECT_EQ(SidePanelsAlignMoved(kAlignLeft), kAlignRight);
    EXPECT_EQ(SidePanelsAlignMoved(kAlignRight), kAlignLeft);
    // Moving from 0, which is neither edge, ends on the left.
    EXPECT_EQ(SidePanelsAlignMoved(0), kAlignLeft);
}

}  // namespace
