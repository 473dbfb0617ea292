/*
 * Builds both card layouts from their element tables, shows the one that the settings choose and
 * prints what stands in it. The constructor makes the two frames hidden, Form_Load picks the
 * layout, sizes the window and loads the picture, and Form_Activate fills in the student's data.
 * The caller has to set lblAGM between construction and the first show, because Form_Activate
 * reads it there. Printing takes the texts back from the widgets and not from the database. The
 * frames are indexed by layout (0 large, 1 small), but the label lists the other way round (1
 * large, 0 small).
 */
#include "students/frmStudentCardPrint.h"

#include "core/messages_counters.h"
#include "core/operators.h"
#include "core/working_state.h"
#include "lib/printers.h"
#include "platform/base/error.h"
#include "platform/db/data_source.h"
#include "platform/report/code39.h"
#include "platform/ui/events.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"
#include "platform/ui/twips.h"
#include "students/StudentsForm.h"
#include "students/student_card_print.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace varto {

using namespace platform::ui;
using Element = StudentCardElement;

namespace {

constexpr int kControlsWidth = 4535, kControlsHeight = 2535;
// One millimetre in twips: 1440 / 25.4 = 56.7, rounded up.
constexpr int kOneMm = 57;

// A label that shows its text as Code 39 bars across its width, as the bar-code font drew it.
class BarCodeLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // The element widths alternate between bar and space, beginning with a bar, and are scaled so
    // that together they fill the label. Widths 1, 3, 1 make 5 units; in a label 100 pixels wide a
    // unit is 20, so the bars cover 0 to 20 and 80 to 100.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window));
        const std::vector<int> elements = platform::report::code39Elements(platform::report::code39Text(text()));
        int units = 0;
        for (int w : elements)
            units += w;
        // No elements leaves a blank label, and the division below is never by zero.
        if (units == 0)
            return;
        // Kept as a fraction, since rounding each element to whole pixels would add up across the
        // code and change the proportions of the bars.
        const double unit = double(width()) / units;
        double x = 0;
        for (size_t i = 0; i < elements.size(); ++i) {
            if (i % 2 == 0)
                p.fillRect(QRectF(x, 0, elements[i] * unit, height()), Qt::black);
            x += elements[i] * unit;
        }
    }
};

// An element without a font name takes the fallback as it is; its size and boldness then have no
// effect.
QFont fontOf(const Element &e, const QFont &fallback)
{
    if (!e.fontName)
        return fallback;
    QFont f(QString::fromLatin1(e.fontName));
    f.setPointSizeF(e.points);
    f.setBold(e.bold);
    return f;
}

}  // namespace

frmStudentCardPrint::frmStudentCardPrint(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    // The window starts at the size needed for the large card; Form_Load sets the final size once
    // the layout is known.
    FormBuilder b(this, "frmStudentCardPrint", QStringLiteral("Κάρτα σπουδαστή"), StudentCardSizeTwips(0).width(),
                  StudentCardSizeTwips(0).height() + kControlsHeight + 2 * kOneMm);
    setModal(true);
    setAutoFillBackground(true);
    // Both frames lie at the same place and stay hidden until Form_Load shows one of them. The
    // order of appending makes the layout number the index in frameMain.
    for (int card = 0; card < 2; ++card) {
        const QSize size = StudentCardSizeTwips(card);
        auto *frame = b.add<QFrame>("frameMain", card, QString(), {0, 0, size.width(), size.height()});
        frame->setFrameShape(QFrame::Box);
        frame->setAutoFillBackground(true);
        QPalette white = frame->palette();
        white.setColor(QPalette::Window, Qt::white);
        frame->setPalette(white);
        frame->hide();
        frameMain.append(frame);
    }
    // The lists get their full length first, because the loop below stores labels by index and not
    // in sequence.
    lblText = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    for (QList<QLabel *> *l : {&lblLastName, &lblFirstName, &lblFatherName, &lblBarCode, &lblBarCodeLetters})
        *l = {nullptr, nullptr};
    // The cards' elements, the large card's first as the window was drawn.
    for (int card : {kStudentCardLarge, kStudentCardSmall}) {
        // The reverse of frameMain's index: labels of the large card go to 1, those of the small
        // card to 0. cmdPrint_Click relies on the same order.
        const int index = card == kStudentCardLarge ? 1 : 0;  // the labels' index on that card
        for (const Element &e : StudentCardElements(card)) {
            const QString full = QString::fromLatin1(e.name);
            const QString base = full.section(QLatin1Char('('), 0, 0);
            const QByteArray baseName = base.toLatin1();
            // A name such as "lblText(3)" gives the base "lblText" and the index 3; a name without
            // a bracket gives -1.
            const int arrayIndex = full.contains(QLatin1Char('(')) ? full.section(QLatin1Char('('), 1).chopped(1).toInt() : -1;
            QWidget *container = frameMain[card];
            switch (e.kind) {
            // imgMain and txtOtherInfos are single members that later code uses without a null
            // test, so the two element tables together must hold a Picture and a Documents
            // element.
            case Element::Picture:
                imgMain = b.add<QLabel>("imgMain", QString(), e.rect, container);
                imgMain->setScaledContents(true);
                break;
            case Element::Documents:
                txtOtherInfos = b.add<QPlainTextEdit>("txtOtherInfos", QString(), e.rect, container);
                txtOtherInfos->setFrameShape(QFrame::NoFrame);
                txtOtherInfos->setFont(fontOf(e, font()));
                txtOtherInfos->setStyleSheet(QStringLiteral("background: transparent;"));
                break;
            case Element::BarCode: {
                lblBarCode[index] = b.add<BarCodeLabel>("lblBarCode", arrayIndex, QString(), e.rect, container);
                break;
            }
            default: {
                auto *l = b.add<QLabel>(baseName.constData(), arrayIndex, e.caption, e.rect, container);
                l->setFont(fontOf(e, font()));
                l->setAttribute(Qt::WA_TranslucentBackground);
                if (e.kind == Element::BarCodeLetters)
                    l->setAlignment(Qt::AlignCenter);
                switch (e.kind) {
                // Captions go by the number in their own name, which has to lie between 0 and 5;
                // the other labels go by card.
                case Element::Caption: lblText[arrayIndex] = l; break;
                case Element::Surname: lblLastName[index] = l; break;
                case Element::FirstName: lblFirstName[index] = l; break;
                case Element::FatherName: lblFatherName[index] = l; break;
                case Element::BarCodeLetters: lblBarCodeLetters[index] = l; break;
                default: break;
                }
            }
            }
        }
    }
    // Puts the picture behind its sibling widgets, which would otherwise be covered if they were
    // created earlier.
    imgMain->lower();

    frameControls = b.add<QFrame>("frameControls", QString(), {0, 0, kControlsWidth, kControlsHeight});
    cmbPrinters = b.add<QComboBox>("cmbPrinters", QString(), {120, 360, 4215, 315}, frameControls);
    cmdPrint = b.add<QPushButton>("cmdPrint", QStringLiteral("Εκτύπωση"), {1920, 1080, 2385, 600}, frameControls);
    cmdPrint->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    cmdExit = b.add<QPushButton>("cmdExit", QStringLiteral("Έξοδος"), {1920, 1920, 2385, 495}, frameControls);
    cmdExit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    lblAGM = b.add<QLabel>("lblAGM", QString(), {120, 1080, 1500, 255}, frameControls);
    lblAGM->hide();
    b.enterEsc(cmdPrint, cmdExit);

    onLostFocus(cmbPrinters, [this] { cmbPrinters_Validate(); });
    connectHandler(cmdPrint, &QPushButton::clicked, this, "cmdPrint_Click", [this] { cmdPrint_Click(); });
    connectHandler(cmdExit, &QPushButton::clicked, this, "cmdExit_Click", [this] { cmdExit_Click(); });
}

void frmStudentCardPrint::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        runHandler(this, "Form_Load", [this] { Form_Load(); });
        // Centred after the load, because Form_Load gives the window its final size.
        if (QWidget *owner = parentWidget())
            move(owner->window()->frameGeometry().center() - rect().center());
    }
    // Runs after Form_Load and just once, so texts changed in the window are not overwritten when
    // it is shown again.
    if (!activated_) {
        activated_ = true;
        runHandler(this, "Form_Activate", [this] { Form_Activate(); });
    }
}

void frmStudentCardPrint::Form_Load()
{
    const StudentCardSettings settings = StudentCardSettingsRead();
    // The layout stays fixed from here on, while cmdPrint_Click reads the offsets and the direct
    // setting afresh for each print.
    index_ = settings.layout;
    QString printer = StudentCardPrinterProposed();
    PrintersFillCombo(printer, cmbPrinters);

    const QSize card = StudentCardSizeTwips(index_);
    frameMain[index_]->setGeometry(twipsToPixels({0, 0, card.width(), card.height()}, this));
    // The controls begin one millimetre below the card, and the window ends one millimetre below
    // the controls.
    const int controlsTop = card.height() + kOneMm;
    frameControls->setGeometry(twipsToPixels({0, controlsTop, kControlsWidth, kControlsHeight}, this));
    setFixedSize(twipsToPixels({0, 0, card.width(), controlsTop + kControlsHeight + kOneMm}, this).size());

    const QString path = StudentCardPicturePath(State().PicturesFolderPath, settings.imageName);
    if (!path.isEmpty() && picture_.load(path)) {
        imgMain->setPixmap(QPixmap::fromImage(picture_));
    } else if (!settings.imageName.isEmpty()) {
        // A null picture is what cmdPrint_Click then passes on. With no picture name in the
        // settings there is no message either.
        picture_ = QImage();
        messageBox(QStringLiteral("Δεν υπάρχει το αρχείο ") + settings.imageName);
    }
    frameMain[index_]->show();
}

void frmStudentCardPrint::Form_Activate()
{
    const StudentCardContent c = StudentCardContentRead(lblAGM->text());
    // Both cards are filled, whichever is shown, so the reversed label index does not matter here.
    for (int i = 0; i < 2; ++i) {
        lblLastName[i]->setText(c.surname);
        lblFirstName[i]->setText(c.firstName);
        lblFatherName[i]->setText(c.fatherName);
        lblBarCode[i]->setText(c.barCode);
        lblBarCodeLetters[i]->setText(c.barCode);
    }
    // Each document gets its own line, with a line end after the last one too; cmdPrint_Click
    // takes that empty last line off again.
    txtOtherInfos->setPlainText(c.documents.isEmpty() ? QString() : c.documents.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    txtOtherInfos->raise();
}

void frmStudentCardPrint::cmbPrinters_Validate()
{
    // With no printer chosen the index is -1, and the printer kept before is left alone.
    if (cmbPrinters->currentIndex() >= 0)
        StudentCardPrinterKeep(cmbPrinters->currentText());
}

void frmStudentCardPrint::cmdPrint_Click()
{
    const StudentCardSettings settings = StudentCardSettingsRead();
    StudentCardContent c;
    c.layout = index_;
    const int i = index_ == kStudentCardSmall ? 0 : 1;
    c.surname = lblLastName[i]->text();
    c.firstName = lblFirstName[i]->text();
    c.fatherName = lblFatherName[i]->text();
    c.barCode = lblBarCode[i]->text();
    // Documents and picture belong to the large card; for the small one they stay empty in the
    // content.
    if (index_ == kStudentCardLarge) {
        QString text = txtOtherInfos->toPlainText();
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        c.documents = text.split(QLatin1Char('\n'));
        // "A" and "B" stand in the box as "A\nB\n", which splits into "A", "B" and an empty string
        // that is dropped here. An empty box gives an empty list, and blank lines between
        // documents stay.
        while (!c.documents.isEmpty() && c.documents.last().isEmpty())
            c.documents.removeLast();
        c.picture = picture_;
    }
    c.offsetLeft = settings.offsetLeft;
    c.offsetTop = settings.offsetTop;
    QImage image;
    if (!settings.direct) {
        // The card alone, without its border, as it shows.
        QFrame *card = frameMain[index_];
        // The border is taken off for the grab and put back straight after, so it is missing from
        // the image but not from the window.
        card->setFrameShape(QFrame::NoFrame);
        image = card->grab().toImage();
        card->setFrameShape(QFrame::Box);
    }
    const QString printer = cmbPrinters->currentText();
    try {
        // In direct mode the image is null and the card is drawn from the content. When the print
        // throws, lastOutput_ keeps its earlier value.
        lastOutput_ = StudentCardPrint(printer, c, settings.direct, image);
    } catch (const platform::Error &e) {
        messageBox(GetMessage(kMsgStudentCardNotPrinted, {platform::Variant(printer), platform::Variant(e.description())}),
                   Buttons::Ok, Icon::Exclamation);
    }
}

void frmStudentCardPrint::cmdExit_Click()
{
    accept();
}

void mnuStudentCardPrint_Click(StudentsForm *card)
{
    if (!OperationAllowed(30))
        return;
    // Without a student row there is nothing to print, and no window opens.
    if (card->Dt_M_Master->rowCount() == 0)
        return;
    const platform::Variant agm = card->Dt_M_Master->value(0, QStringLiteral("AGM"));
    frmStudentCardPrint window(card);
    // Has to come before exec(), whose first show reads the number. A null number becomes an empty
    // text.
    window.lblAGM->setText(agm.isNull() || agm.isEmpty() ? QString() : agm.toString());
    window.exec();
}

void StudentCardPrintInstall(StudentsForm *card)
{
    connectHandler(card->MenuItem(QStringLiteral("mnuStudentCardPrint")), &QAction::triggered, card,
                   "mnuStudentCardPrint_Click", [card] { mnuStudentCardPrint_Click(card); });
}

}  // namespace varto
