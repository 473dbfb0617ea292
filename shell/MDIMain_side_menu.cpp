// The main window's side menu and picture buttons: built as designed (twips within their
// panels), their clicks running the menu's commands, their hover colours and the heading colours.
#include "shell/MDIMain.h"

#include "core/settings.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"
#include "platform/ui/twips.h"
#include "shell/main_layout.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMouseEvent>

namespace varto {

namespace {

// The widest children just fit: the header picture runs from 15 to 1620 and the indented menu
// labels from 270 to 1605. A wider child, or a smaller value here, would cut captions off at the
// panel's edge.
constexpr int kPanelWidth = 1635;  // twips, both panels
const QColor kMenuBack(241, 191, 73);
// Foreground of labels whose menu item is disabled. SideMenuSync and SideMenuColorsReset both
// apply it, and hovering leaves it alone.
const QColor kDisabledGrey(100, 100, 100);
const QColor kHoverWhite(255, 255, 255);
// A narrow face, so that the captions fit the panel's designed width.
const QString kMenuFace = QStringLiteral("DejaVu Sans Condensed");

// One row of the label table. The caption and tool tip are read as UTF-8, the tag as Latin-1, so a
// tag has to stay plain ASCII. SideMenuSync compares the tag with the object names of the window's
// actions, ignoring case.
struct SideLabel {
    const char *caption;
    const char *tag;
    const char *toolTip;
};

// The side menu's labels by index: caption, the menu item whose command they run, tool tip.
const SideLabel kSideLabels[28] = {
    {"Σπουδαστές", "mnuMainStudents", ""},
    {"Καθηγητές", "mnuMainTeachers", ""},
    {"Ομάδες", "mnuMainGroups", ""},
    {"Συνεργάτες", "mnuMainCoopers", ""},
    {"Ταμείο", "mnuTameio", ""},
    {"Κατ/ση εσ-εξ", "mnuEsEj", "Καταχωρούνται έξοδα και  έσοδα που δεν σχετίζονται άμεσα με σπουδαστή"},
    {"Γενική εικόνα", "mnuGenika", ""},
    {"Πρόβλεψη", "mnuEstimate", ""},
    {"Οφειλές", "mnuOfeiles", ""},
    {"Κατάλογοι", "mnuLists", ""},
    {"Εξετ. Ειδικών", "mnuExamList", ""},
    {"Εξετ. Γενικών", "mnuExamListGen", ""},
    {"Μαθητολόγια", "mnuBook", ""},
    {"Μητρώο εφορίας", "mnuTaxBook", ""},
    {"Απουσιολόγιο", "mnuAbcenses", ""},
    {"Αρχείο", "mnuStatStart", ""},
    {"Παραρτήματα", "mnuSchoolSelect", ""},
    {"Απόδειξη (μορφή)", "mnuApod", ""},
    {"Στοιχεία επιχείρ.", "mnuCounters1", ""},
    {"Μαθήματα", "mnuLessons", ""},
    {"Λογιστικό σχέδιο", "mnuAccPlan", ""},
    {"Διαφορα άλλα", "mnuVarious", "Κωδικοί χειριστών, μεταβλητές του προγράμματος, εκτυπωτές, αργίες κ.τ.λ."},
    // The three tool buttons; symbols of the Unicode fonts stand for the old symbol font's.
    {"✖", "mnuMainStudents", "Κλείνει το τρέχον παράθυρο"},
    {"⇱", "mnuMainStudents", "ρυθμίζει το μέγεθος της οθόνης"},
    {"⇔", "mnuMainStudents", "Μετακινεί την περιοχή επιλογών"},
    {"Σύνολα {Sets}", "mnuSets", ""},
    {"Κέρδος/καθηγητή", "mnuProfitCalc1", "Αναλυτική εκτύπωση που υπολογίζει το μικτό κέρδος για κάθε καθηγητή"},
    {"i", "mnuMyPage", ""},
};

// A coloured heading and the labels listed under it, given as indexes into kSideLabels in display
// order. That order need not be numeric: 25 follows 14, and 26 follows 15.
struct Heading {
    const char *caption;
    QList<int> labels;
};

// Together the five lists hold 0 to 21, 25 and 26, each once; sideMenuBuild places 22, 23, 24 and
// 27 itself. An index left out of both would leave a null pointer in lblMenu, and one listed twice
// would build two labels, with only the later one kept in lblMenu.
const Heading kHeadings[5] = {
    {"Φάκελοι", {0, 1, 2, 3}},
    {"Οικονομικά", {4, 5, 6, 7, 8}},
    {"Γραφείο", {9, 10, 11, 12, 13, 14, 25}},
    {"Στατιστικά", {15, 26}},
    {"Εργαλεία", {16, 17, 18, 19, 20, 21}},
};

// The picture buttons, top to bottom: index, caption, the command they run.
struct PictureButton {
    // Matches the index of the side menu label with the same command, so the numbers have gaps. It
    // serves as the control's index, the key in imgMainMenu and the value that imgMainMenu_Click
    // searches for.
    int index;
    const char *caption;
    const char *command;
};

const PictureButton kPictureButtons[] = {
    {0, "Σπουδαστές", "mnuMainStudents"}, {1, "Καθηγητές", "mnuMainTeachers"}, {2, "Ομάδες", "mnuMainGroups"},
    {4, "Ταμείο", "mnuTameio"},           {8, "Οφειλές", "mnuOfeiles"},          {9, "Κατάλογοι", "mnuLists"},
    {16, "Παραρτήματα", "mnuSchoolSelect"},
};

void setForeColor(QLabel *label, const QColor &color)
{
    // The palette is a copy, so a change shows only once it is set back on the label. The label's
    // other palette colours are kept.
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

void setBackColor(QWidget *w, const QColor &color)
{
    // A plain child widget shows its parent's background through; without this flag the Window
    // colour set below would not be painted.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
}

// One of the two side panels, of the designed width.
QWidget *sidePanel(QWidget *window, const char *name, const QColor &back)
{
    // The cast is unchecked: the window must be a QMainWindow that already has its central widget,
    // which becomes the panel's parent and therefore owns it.
    auto *panel = new QWidget(static_cast<QMainWindow *>(window)->centralWidget());
    panel->setObjectName(QLatin1String(name));
    setBackColor(panel, back);
    // The fixed width leaves all spare room in the row to the MDI area, whichever side the panels
    // stand on.
    panel->setFixedWidth(platform::ui::twipsToPixelsX(kPanelWidth, window));
    return panel;
}

QColor windowText()
{
    // Read afresh at each call, so labels recoloured after a change of the application's palette
    // take the new text colour.
    return QApplication::palette().color(QPalette::WindowText);
}

}  // namespace

// Builds the yellow panel from top to bottom: tool buttons, version line, the five headings with
// their labels, then the two buttons at the foot. The clickable widgets and the panel itself send
// their events through eventFilter, which finds the handler by object name or pointer. MDIArea
// must exist before any of them gets a resize event, because the filter looks at its viewport.
void MDIMain::sideMenuBuild()
{
    using platform::ui::FormBuilder;
    FormBuilder b(this, "MDIMain", windowTitle(), 12000, 9000);
    picMenu = sidePanel(this, "picMenu", kMenuBack);
    // Without tracking, moves arrive only while a button is held down, and passing from a label to
    // the bare panel would not reach Form_MouseMove to clear the hover colour.
    picMenu->setMouseTracking(true);
    picMenu->installEventFilter(this);

    // The labels are created in the order they appear, starting with 23, 24 and 22, so the list is
    // first filled with 28 empty slots that the lambda fills by index. Later loops use the
    // pointers without a null test, so every slot must be filled before this method ends.
    for (int i = 0; i < 28; ++i)
        lblMenu.append(nullptr);
    // Creates side menu label i at a place given in twips, with the common font, cursor and event
    // filter, and records it in lblMenu. The label is returned so that special buttons can replace
    // the font or alignment afterwards.
    const auto label = [&](int i, const QRect &twips) {
        QLabel *l = b.add<QLabel>("lblMenu", i, QString::fromUtf8(kSideLabels[i].caption), twips, picMenu);
        // The only link between a label and its menu item: SideMenuSync uses it to copy the item's
        // state, and lblMenu_Click hands it to MenuCommand.
        l->setProperty("Tag", QString::fromLatin1(kSideLabels[i].tag));
        l->setToolTip(QString::fromUtf8(kSideLabels[i].toolTip));
        QFont f(kMenuFace);
        f.setPointSizeF(8.25);
        l->setFont(f);
        l->setMouseTracking(true);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        lblMenu[i] = l;
        return l;
    };
    // The tool buttons in one row at the top.
    const int tools[3] = {23, 24, 22};
    // The left edges come to 90, 510 and 930, with a gap of 45 between buttons. The last one ends
    // at 1305, just before imgInfo at 1350.
    for (int k = 0; k < 3; ++k) {
        QLabel *t = label(tools[k], {90 + k * 420, 60, 375, 375});
        QFont f = t->font();
        f.setBold(true);
        f.setPointSizeF(tools[k] == 24 ? 14.25 : 16);
        t->setFont(f);
        t->setAlignment(Qt::AlignCenter);
        t->setFrameStyle(QFrame::Box | QFrame::Plain);
        if (tools[k] == 22)
            setBackColor(t, QColor(213, 47, 47));
    }
    imgInfo = b.add<QLabel>("imgInfo", QStringLiteral("ℹ"), {1350, 60, 240, 375}, picMenu);
    imgInfo->setAlignment(Qt::AlignCenter);
    QFont inf = imgInfo->font();
    inf.setPointSizeF(14);
    inf.setBold(true);
    imgInfo->setFont(inf);
    imgInfo->setCursor(Qt::PointingHandCursor);
    imgInfo->installEventFilter(this);
    lblVersion = b.add<QLabel>("lblVersion", QStringLiteral("Version 8+"), {90, 480, 1335, 255}, picMenu);

    // Top of the next row in twips, carried through the whole column, so a label added to a
    // heading pushes everything beneath it down.
    int y = 820;
    for (int k = 0; k < 5; ++k) {
        // The plate is the coloured ground behind a heading, 24 to the left of it and 36 above it,
        // and 48 larger each way: 150 - 24 = 126, 1335 + 48 = 1383, 285 + 48 = 333. headColorsShow
        // repeats these margins, so change both together.
        QFrame *plate = b.add<QFrame>("shpLabel", k, QString(), {126, y - 36, 1383, 333}, picMenu);
        plate->setAutoFillBackground(true);
        shpLabel.append(plate);
        QLabel *head = b.add<QLabel>("lblMenuHead", k, QString::fromUtf8(kHeadings[k].caption), {150, y, 1335, 285},
                                     picMenu);
        QFont f(kMenuFace);
        f.setPointSizeF(11.25);
        f.setBold(true);
        head->setFont(f);
        setForeColor(head, Qt::white);
        head->setCursor(Qt::PointingHandCursor);
        head->installEventFilter(this);
        lblMenuHead.append(head);
        // For the first heading y goes from 820 to 1150, its four labels bring it to 2170, and the
        // gap of 90 puts the second heading at 2260.
        y += 330;
        for (int i : kHeadings[k].labels) {
            label(i, {270, y, 1335, 255});
            y += 255;
        }
        y += 90;
    }
    // Goes through the same lambda as the menu labels, so it has a tag and a slot in lblMenu; only
    // its font and alignment are replaced afterwards.
    QLabel *page = label(27, {90, y, 375, 375});
    QFont pf(QStringLiteral("DejaVu Serif"));
    pf.setItalic(true);
    pf.setBold(true);
    pf.setPointSizeF(14.25);
    page->setFont(pf);
    page->setAlignment(Qt::AlignCenter);
    imgSMSFolder = b.add<QLabel>("imgSMSFolder", QStringLiteral("✉"), {510, y, 375, 375}, picMenu);
    imgSMSFolder->setAlignment(Qt::AlignCenter);
    imgSMSFolder->setCursor(Qt::PointingHandCursor);
    imgSMSFolder->installEventFilter(this);
    QFont sf = imgSMSFolder->font();
    sf.setPointSizeF(16);
    imgSMSFolder->setFont(sf);
}

void MDIMain::pictureButtonsBuild()
{
    using platform::ui::FormBuilder;
    FormBuilder b(this, "MDIMain", windowTitle(), 12000, 9000);
    PicMenuImage = sidePanel(this, "PicMenuImage", QColor(58, 84, 120));
    imgImageBarHeader =
        b.add<QLabel>("imgImageBarHeader", QStringLiteral("Varto 2000"), {15, 15, 1605, 600}, PicMenuImage);
    imgImageBarHeader->setAlignment(Qt::AlignCenter);
    setForeColor(imgImageBarHeader, Qt::white);
    imgImageBarHeader->setCursor(Qt::PointingHandCursor);
    imgImageBarHeader->installEventFilter(this);
    // The header ends at 615. Each button is 825 high in a step of 900, which leaves 75 between
    // them; the seventh starts at 6100.
    int y = 700;
    for (const PictureButton &pb : kPictureButtons) {
        QLabel *img = b.add<QLabel>("imgMainMenu", pb.index, QString::fromUtf8(pb.caption), {150, y, 1335, 825},
                                    PicMenuImage);
        img->setAlignment(Qt::AlignCenter);
        img->setFrameStyle(QFrame::Panel | QFrame::Raised);
        img->setLineWidth(2);
        setBackColor(img, QColor(236, 226, 198));
        img->setCursor(Qt::PointingHandCursor);
        img->installEventFilter(this);
        // Stored under the table's index, not the position in the column: the fourth button goes
        // in under 4 and the last under 16.
        imgMainMenu.insert(pb.index, img);
        y += 900;
    }
    // The builder sized the window for the design; the places come at load.
    resize(platform::ui::twipsToPixelsX(12000, this), platform::ui::twipsToPixelsY(9000, this));
}

// Puts the two panels and the MDI area in their order for the given side and remembers that side
// for the next move. Both panels must have been built, and the central widget's layout must be a
// QHBoxLayout, as the cast does not check it.
void MDIMain::sidePanelsPlace(int align)
{
    menuAlign_ = align;
    auto *row = static_cast<QHBoxLayout *>(centralWidget()->layout());
    // A box layout shows widgets in the order they were added, so all three are taken out and
    // added again; the widgets themselves and their contents stay untouched.
    row->removeWidget(picMenu);
    row->removeWidget(PicMenuImage);
    row->removeWidget(MDIArea);
    // The side menu stands at the window's edge, the picture buttons beside it.
    if (align == kAlignRight) {
        row->addWidget(MDIArea, 1);
        row->addWidget(PicMenuImage);
        row->addWidget(picMenu);
    } else {
        row->addWidget(picMenu);
        row->addWidget(PicMenuImage);
        row->addWidget(MDIArea, 1);
    }
    // Lays the row out at once instead of at the next pass of the event loop, so geometry read
    // right after this call is already the new one.
    row->activate();
}

// Copies visibility and enabling from the window's actions to the labels with the same tag, then
// reloads the operator's heading colours. It has to run again whenever the menu items change
// state, as nothing here listens to the actions.
void MDIMain::SideMenuSync()
{
    const QList<QAction *> items = findChildren<QAction *>();
    for (QAction *item : items) {
        if (item->objectName().isEmpty())
            continue;
        for (QLabel *l : lblMenu) {
            // The search does not stop at the first match because several labels can share a tag:
            // 0, 22, 23 and 24 all carry mnuMainStudents and follow that one item.
            if (l->property("Tag").toString().compare(item->objectName(), Qt::CaseInsensitive) != 0)
                continue;
            l->setVisible(item->isVisible());
            l->setEnabled(item->isEnabled());
            setForeColor(l, item->isEnabled() ? windowText() : kDisabledGrey);
        }
    }
    const Variant stored = UserField(QStringLiteral("MainHeadLabelColors"));
    // A null field and the error text both count as no stored colours, so the error text is never
    // parsed as a colour list.
    const QString colors = stored.isNull() || stored.toString() == QLatin1String("%ERROR%") ? QString() : stored.toString();
    headColors_ = HeadColorsApplied(colors, headColors_);
    headColorsShow();
}

void MDIMain::headColorsShow()
{
    for (int k = 0; k < shpLabel.size(); ++k) {
        QLabel *head = lblMenuHead.at(k);
        const QRect h = head->geometry();
        const int dx = platform::ui::twipsToPixelsX(24, this), dy = platform::ui::twipsToPixelsY(36, this);
        const int dw = platform::ui::twipsToPixelsX(48, this), dh = platform::ui::twipsToPixelsY(48, this);
        // Set again from the heading's present geometry, so the plate follows the heading if that
        // has moved since it was built.
        shpLabel[k]->setGeometry(h.left() - dx, h.top() - dy, h.width() + dw, h.height() + dh);
        // A heading without an entry gets a default QColor, whose name is #000000, so its plate
        // turns black.
        const QColor c = headColors_.value(k);
        shpLabel[k]->setStyleSheet(QStringLiteral("background-color: %1; border: none; border-radius: 6px;").arg(c.name()));
        shpLabel[k]->setProperty("BackColor", ColorNumber(c));
        // Plate and heading are siblings in picMenu; the plate has to lie lowest or it would cover
        // the caption.
        shpLabel[k]->lower();
    }
}

void MDIMain::SideMenuColorsReset()
{
    for (QLabel *l : lblMenu)
        setForeColor(l, l->isEnabled() ? windowText() : kDisabledGrey);
}

void MDIMain::lblMenu_MouseMove(int Index)
{
    // Repaints every enabled label, so moving straight from one label to the next also takes the
    // white off the first without needing a leave event. Disabled labels keep their grey.
    for (int i = 0; i < lblMenu.size(); ++i) {
        QLabel *l = lblMenu.at(i);
        if (l->isEnabled())
            setForeColor(l, i == Index ? kHoverWhite : windowText());
    }
    colorsClean_ = false;
}

// Runs on every mouse move over the bare panel or the MDI area. The flag, cleared by
// lblMenu_MouseMove, limits the recolouring to the first move after a label was lit.
void MDIMain::Form_MouseMove()
{
    if (colorsClean_)
        return;
    SideMenuColorsReset();
    colorsClean_ = true;
}

void MDIMain::lblMenu_Click(int Index)
{
    // Label 22 makes its own call with true below, so it is left out here; every other label makes
    // this call before doing its work.
    if (Index != 22)
        ChildFormsClose(false);
    switch (Index) {
    case 22: ChildFormsClose(true); return;
    case 23: FitToScreen(); return;
    // Moves the panels to the side that follows the present one and stores it as the operator's
    // picMenuPosition.
    case 24: {
        const int moved = SidePanelsAlignMoved(menuAlign_);
        sidePanelsPlace(moved);
        UserField(QStringLiteral("picMenuPosition"), Variant(moved));
        return;
    }
    // Labels 22 to 24 have returned by now, so the mnuMainStudents tag they carry is never run as
    // a command from here.
    default: MenuCommand(lblMenu.at(Index)->property("Tag").toString()); return;
    }
}

void MDIMain::lblMenuHead_Click(int Index)
{
    // No value means that no colour was chosen; the colours and the stored field then stay as they
    // were.
    const std::optional<QColor> chosen = platform::ui::chooseColor(headColors_.value(Index));
    if (!chosen)
        return;
    headColors_[Index] = *chosen;
    headColorsShow();
    // The colours of all headings are stored as one text, the same field that SideMenuSync reads
    // back.
    UserField(QStringLiteral("MainHeadLabelColors"), Variant(HeadColorsText(headColors_)));
}

// The indexes in the table are distinct, so at most one command runs; an index not in the table
// runs none.
void MDIMain::imgMainMenu_Click(int Index)
{
    ChildFormsClose(false);
    for (const PictureButton &pb : kPictureButtons)
        if (pb.index == Index)
            MenuCommand(QString::fromLatin1(pb.command));
}

// Entry point for the mouse on both panels. Moves only change colours and are passed on; a
// completed left click runs one handler and is consumed. Every other event type goes to the base
// class, except a resize of the MDI viewport, which restretches the background.
bool MDIMain::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Resize && watched == MDIArea->viewport()) {
        backgroundStretch();
        return false;
    }
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QMainWindow::eventFilter(watched, event);
    auto *w = qobject_cast<QWidget *>(watched);
    const QString name = w ? w->objectName() : QString();
    // A widget without the Index property yields 0, the same as a real first element, so the
    // number is used only in branches already chosen by object name.
    const int index = w ? w->property("Index").toInt() : -1;
    if (type == QEvent::MouseMove) {
        if (name == QLatin1String("lblMenu"))
            platform::ui::runHandler(this, QStringLiteral("lblMenu_MouseMove"), [&] { lblMenu_MouseMove(index); });
        else if (w == picMenu || w == MDIArea->viewport())
            platform::ui::runHandler(this, QStringLiteral("Form_MouseMove"), [this] { Form_MouseMove(); });
        return false;
    }
    const auto *mouse = static_cast<QMouseEvent *>(event);
    // A click counts on release and only inside the widget. Qt sends the release to the widget
    // that was pressed, so dragging off a label before letting go cancels the click.
    if (mouse->button() != Qt::LeftButton || !w || !w->rect().contains(mouse->position().toPoint()))
        return false;
    if (name == QLatin1String("lblMenu"))
        platform::ui::runHandler(this, QStringLiteral("lblMenu_Click"), [&] { lblMenu_Click(index); });
    else if (name == QLatin1String("lblMenuHead"))
        platform::ui::runHandler(this, QStringLiteral("lblMenuHead_Click"), [&] { lblMenuHead_Click(index); });
    else if (name == QLatin1String("imgMainMenu"))
        platform::ui::runHandler(this, QStringLiteral("imgMainMenu_Click"), [&] { imgMainMenu_Click(index); });
    else if (w == imgInfo)
        platform::ui::runHandler(this, QStringLiteral("imgInfo_Click"), [this] { imgInfo_Click(); });
    else if (w == imgImageBarHeader)
        platform::ui::runHandler(this, QStringLiteral("imgImageBarHeader_Click"), [this] { imgImageBarHeader_Click(); });
    else if (w == imgSMSFolder)
        platform::ui::runHandler(this, QStringLiteral("imgSMSFolder_Click"), [this] { imgSMSFolder_Click(); });
    else
        return false;
    return true;
}

}  // namespace varto
