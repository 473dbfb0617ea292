/*
 * Builds and runs the dialog that edits the institution's row, the branch counters and the
 * schools' rows through boxes bound to three data sources. Leaving a box sends it through
 * eventFilter, boxLeft and boxValidate; a rejected box is kept in refused_ and gets the focus
 * back. Moving to another school, copying, opening the schools' invoice form and closing stop
 * while a refusal stands. Typed values reach the database through storeBoxes, either before
 * SchoolMove changes the row or when done closes the dialog. The data is loaded once, at the first
 * show, while Form_Activate reads the settings again at each activation.
 */
#include "settings/frmT_Counters1.h"

#include "accounting/accounting.h"
#include "core/messages_counters.h"
#include "core/operators.h"
#include "core/settings.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "platform/db/data_source.h"
#include "platform/ui/bound_controls.h"
#include "platform/ui/controls.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"
#include "settings/counters.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace varto {

using namespace platform::ui;
using platform::db::DataSource;

namespace {

constexpr char kSecondCounterTag[] = "SecondCounter";
constexpr int kRow = 380;  // twips between the lines of boxes

// The tag is the only link between these controls and the setting: Form_Activate looks for it to
// show or hide them.
void markSecondCounter(QWidget *control)
{
    control->setProperty("Tag", QString::fromLatin1(kSecondCounterTag));
}

// A changed number box left empty stores no value (Null) in its field; the other changed boxes
// store their texts, the whole row in one transaction.
void storeBoxes(DataSource *source, const QList<QLineEdit *> &boxes)
{
    // Without a current row there is nothing to write into, for example when the table is empty.
    if (!source->isOpen() || source->currentRow() < 0)
        return;
    const auto fields = source->fields();
    for (QLineEdit *box : boxes) {
        // The list may hold null gaps, see the line helper of the constructor. Boxes with text in
        // them are left to updateBoundRecord below.
        if (!box || !controlDataChanged(box) || !box->text().trimmed().isEmpty())
            continue;
        const int column = source->fieldIndex(controlDataField(box));
        // An empty text field keeps its empty text and goes the ordinary way; only fields of other
        // types are set to Null.
        if (column >= 0 && fields.at(column).type != platform::db::FieldType::Text) {
            source->setValue(source->currentRow(), column, platform::Variant::null());
            // The mark is taken off so that updateBoundRecord does not store the empty text over
            // the Null.
            setControlDataChanged(box, false);
        }
    }
    updateBoundRecord(source);
}

}  // namespace

frmT_Counters1::frmT_Counters1(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    FormBuilder b(this, "frmT_Counters1", QStringLiteral("Στοιχεία - Μετρητές"), 12600, 8100);
    // The dialog is the parent of each source and deletes it with itself.
    const auto source = [this](const char *name) {
        auto *s = new DataSource(this);
        s->setObjectName(QString::fromLatin1(name));
        return s;
    };
    dtFirma = source("dtFirma");
    dtSchools = source("dtSchools");
    dtCounters = source("dtCounters");

    // A line of a group: its caption (when any) and its box, bound to the field.
    const auto line = [&](const char *labels, QList<QLabel *> &captions, const char *boxes, QList<QLineEdit *> &list,
                          int index, const QString &caption, const char *field, QGroupBox *frame, DataSource *src,
                          int top, int left = 120, int labelWidth = 1900, int boxWidth = 3500) {
        // The label's index is the number of captions so far, so labels added directly in between
        // must also be appended to the list. Without a caption the box still starts at left +
        // labelWidth.
        if (!caption.isEmpty())
            captions << b.add<QLabel>(labels, int(captions.size()), caption, {left, top + 30, labelWidth, 285}, frame);
        auto *box = b.add<QLineEdit>(boxes, index, QString(), {left + labelWidth, top, boxWidth, 315}, frame);
        // The boxes are found by their constants, not by order of creation, so the list is padded
        // with nulls up to the index.
        while (list.size() <= index)
            list << nullptr;
        list[index] = box;
        bindControl(box, src, QString::fromLatin1(field));
        // Sends the box's FocusOut to eventFilter, which starts the check.
        box->installEventFilter(this);
        return box;
    };

    // The institution.
    fraFirma = b.add<QGroupBox>("fraFirma", QStringLiteral("Στοιχεία ιδρύματος"), {60, 60, 5700, 5020});
    struct FirmaLine {
        const char *caption;
        const char *field;
    };
    // The order must follow the f... constants, because the position here becomes the index in
    // Text1.
    const FirmaLine firma[kFirmaBoxes] = {
        {"Επωνυμία", "NAME1"},    {"", "NAME2"},        {"Διεύθυνση", "ADDRESS"},
        {"Τηλέφωνα", "PHONES"},   {"Αρ. Αδείας", "ADEIA"}, {"Διευθυντής", "DIRECTOR_NAME"},
        {"Α.Φ.Μ.", "AFM"},         {"Δ.Ο.Υ", "DOY"},       {"Αρ. Παρ/τος", "myDataBranch"},
        {"ΑΑΔΕ Όνομα χρήστη", "AADEUserID"}, {"ΑΑΔΕ Κωδικός API", "AADESubscriptionKey"}};
    for (int i = 0; i < kFirmaBoxes; ++i)
        line("lblFirma", lblFirma, "Text1", Text1, i, QString::fromUtf8(firma[i].caption), firma[i].field, fraFirma,
             dtFirma, 300 + i * kRow, 120, 1900, 3560);
    // Only the display is masked; text() still gives the real value, which is stored like that of
    // the other boxes.
    Text1[fAADESubscriptionKey]->setEchoMode(QLineEdit::Password);

    // The branch's counters.
    fraCounters = b.add<QGroupBox>("fraCounters", QStringLiteral("Μετρητές"), {60, 5140, 5700, 1580});
    line("lblCounters", lblCounters, "Text2", Text2, cAGM, QStringLiteral("Αρ. Γεν. Μητρ."), "AGM", fraCounters,
         dtCounters, 300, 120, 1900, 1500);
    line("lblCounters", lblCounters, "Text2", Text2, cAR_APOD, QStringLiteral("Αρ. απόδειξης"), "AR_APOD", fraCounters,
         dtCounters, 300 + kRow, 120, 1900, 1500);
    line("lblCounters", lblCounters, "Text2", Text2, cAR_APOD2, QStringLiteral("Αρ. β' απόδειξης"), "AR_APOD2",
         fraCounters, dtCounters, 300 + 2 * kRow, 120, 1900, 1500);
    markSecondCounter(Text2[cAR_APOD2]);
    // last() is the caption that the line call for AR_APOD2 has just appended, so no other label
    // may be added in between.
    markSecondCounter(lblCounters.last());

    // The schools.
    fraSchools = b.add<QGroupBox>("fraSchools", QStringLiteral("Σχολές"), {5860, 60, 6680, 6660});
    QLineEdit *name = line("lblSchool", lblSchool, "Text3", Text3, sNAME, QStringLiteral("Ονομασία"), "NAME", fraSchools,
                           dtSchools, 300, 120, 1900, 4500);
    name->setToolTip(QStringLiteral("Το όνομα της σχολής. '*' για ανενεργή"));
    // The receipt series: a line per counter under the captions of their columns.
    const int series = 300 + kRow;
    lblSchool << b.add<QLabel>("lblSchool", int(lblSchool.size()), QStringLiteral("Μηχαν/κή"), {2020, series, 1100, 285},
                               fraSchools);
    lblSchool << b.add<QLabel>("lblSchool", int(lblSchool.size()), QStringLiteral("Χειρόγραφη"),
                               {3220, series, 1100, 285}, fraSchools);
    lblSchool << b.add<QLabel>("lblSchool", int(lblSchool.size()), QStringLiteral("Αρ. Απόδειξης"),
                               {4620, series, 1500, 285}, fraSchools);
    line("lblSchool", lblSchool, "Text3", Text3, sAPOD_PREFIX, QStringLiteral("Μετρητής 1"), "APOD_PREFIX", fraSchools,
         dtSchools, series + 300, 120, 1900, 1000);
    // Only the caption is tagged, not the boxes of this line: with one counter in use they stay
    // and just the numbered caption goes.
    markSecondCounter(lblSchool.last());
    // 1720 + 1500 puts the box at 3220, right under its column caption; the next one lands at 3120
    // + 1500 = 4620 in the same way.
    line("lblSchool", lblSchool, "Text3", Text3, sXAPOD_PREFIX, QString(), "XAPOD_PREFIX", fraSchools, dtSchools,
         series + 300, 1720, 1500, 1000);
    line("lblSchool", lblSchool, "Text3", Text3, sAR_APOD, QString(), "AR_APOD", fraSchools, dtSchools, series + 300,
         3120, 1500, 1500);
    line("lblSchool", lblSchool, "Text3", Text3, sAPOD_PREFIX2, QStringLiteral("Μετρητής 2"), "APOD_PREFIX2",
         fraSchools, dtSchools, series + 300 + kRow, 120, 1900, 1000);
    markSecondCounter(lblSchool.last());
    markSecondCounter(Text3[sAPOD_PREFIX2]);
    lblSchool << b.add<QLabel>("lblSchool", int(lblSchool.size()), QStringLiteral("Αρ. β' Απόδειξης"),
                               {3140, series + 330 + kRow, 1460, 285}, fraSchools);
    markSecondCounter(lblSchool.last());
    line("lblSchool", lblSchool, "Text3", Text3, sAR_APOD2, QString(), "AR_APOD2", fraSchools, dtSchools,
         series + 300 + kRow, 3120, 1500, 1500);
    markSecondCounter(Text3[sAR_APOD2]);
    // 680 + 300 + 760 = 1740. From here each line moves top down by 380 inside its own call, so
    // the order of the calls is the order on the screen.
    int top = series + 300 + 2 * kRow;
    line("lblSchool", lblSchool, "Text3", Text3, sVATRate, QStringLiteral("Ποσοστό Φ.Π.Α."), "VATRate", fraSchools,
         dtSchools, top, 120, 1900, 1000);
    line("lblSchool", lblSchool, "Text3", Text3, sTAX_AM, QStringLiteral("Αρ. Μητρ. εφορίας"), "TAX_AM", fraSchools,
         dtSchools, top += kRow, 120, 1900, 1000);
    line("lblSchool", lblSchool, "Text3", Text3, sDIPLOMA, QStringLiteral("Αρ. Τίτλου σπουδών"), "DIPLOMA", fraSchools,
         dtSchools, top += kRow, 120, 1900, 1000);
    const FirmaLine own[] = {{"Επωνυμία", "NAME1"},       {"", "NAME2"},          {"Διεύθυνση", "ADDRESS"},
                             {"Τηλέφωνα", "PHONES"},     {"Αρ. Αδείας", "ADEIA"}, {"Διευθυντής", "DIRECTOR_NAME"}};
    // sNAME1 + i needs the six constants to be consecutive and in the order of this array. The
    // lines run from 2880 to 4780.
    for (int i = 0; i < 6; ++i)
        line("lblSchool", lblSchool, "Text3", Text3, sNAME1 + i, QString::fromUtf8(own[i].caption), own[i].field,
             fraSchools, dtSchools, top += kRow, 120, 1900, 4500);
    fraAADE = b.add<QGroupBox>("fraAADE", QStringLiteral("Α.Α.Δ.Ε."), {120, top + kRow + 20, 6440, 650}, fraSchools);
    line("lblSchool", lblSchool, "Text3", Text3, smyDataBranch, QStringLiteral("Αριθμός Υποκαταστήματος"),
         "myDataBranch", fraAADE, dtSchools, 250, 120, 2700, 1100);

    // The schools' navigator.
    const int nav = top + kRow + 760;
    const QString hint = QStringLiteral("< >  Προηγούμενη - Επόμενη σχολή");
    const auto navButton = [&](const char *n, const QString &text, int left) {
        auto *t = b.add<QToolButton>(n, text, {left, nav, 450, 360}, fraSchools);
        t->setFocusPolicy(Qt::TabFocus);  // a click leaves the focus in the box being edited
        t->setToolTip(hint);
        return t;
    };
    cmdSchoolFirst = navButton("cmdSchoolFirst", QStringLiteral("|<"), 120);
    cmdSchoolPrevious = navButton("cmdSchoolPrevious", QStringLiteral("<"), 570);
    datSchools = b.add<QLabel>("datSchools", QStringLiteral("Αρχείο σχολών"), {1020, nav, 4640, 360}, fraSchools);
    datSchools->setAlignment(Qt::AlignCenter);
    datSchools->setFrameShape(QFrame::Panel);
    datSchools->setFrameShadow(QFrame::Sunken);
    datSchools->setToolTip(hint);
    cmdSchoolNext = navButton("cmdSchoolNext", QStringLiteral(">"), 5660);
    cmdSchoolLast = navButton("cmdSchoolLast", QStringLiteral(">|"), 6110);

    // The buttons.
    cmdCopyMainRecords = b.add<QPushButton>("cmdCopyMainRecords", QStringLiteral("Αντιγραφή στοιχείων Ιδρύματος"),
                                            {5860, 6840, 3000, 450});
    cmdInvoiceSchools = b.add<QPushButton>("cmdInvoiceSchools", QStringLiteral("Παραστατικά"), {8960, 6840, 1800, 450});
    cmdEnd = b.add<QPushButton>("cmdEnd", QString(), {11140, 6840, 1400, 450});
    cmdEnd->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdEnd->setToolTip(QStringLiteral("Έξοδος"));
    b.enterEsc(nullptr, cmdEnd);

    connectHandler(cmdCopyMainRecords, &QPushButton::clicked, this, "cmdCopyMainRecords_Click",
                   [this] { cmdCopyMainRecords_Click(); });
    connectHandler(cmdInvoiceSchools, &QPushButton::clicked, this, "cmdInvoiceSchools_Click",
                   [this] { cmdInvoiceSchools_Click(); });
    connectHandler(cmdEnd, &QPushButton::clicked, this, "cmdEnd_Click", [this] { cmdEnd_Click(); });
    connectHandler(cmdSchoolFirst, &QToolButton::clicked, this, "datSchools_Reposition", [this] { SchoolMove(0); });
    // On the first row this asks for row -1, which SchoolMove ignores.
    connectHandler(cmdSchoolPrevious, &QToolButton::clicked, this, "datSchools_Reposition",
                   [this] { SchoolMove(dtSchools->currentRow() - 1); });
    connectHandler(cmdSchoolNext, &QToolButton::clicked, this, "datSchools_Reposition",
                   [this] { SchoolMove(dtSchools->currentRow() + 1); });
    connectHandler(cmdSchoolLast, &QToolButton::clicked, this, "datSchools_Reposition", [this] {
        // The argument is worked out before SchoolMove does its own fetchAll, so all rows must be
        // in already for rowCount to give the last one.
        dtSchools->fetchAll();
        SchoolMove(dtSchools->rowCount() - 1);
    });
    // Both signals are needed, since the current row can change by a move as well as by a reload
    // of the source.
    connect(dtSchools, &DataSource::repositioned, this, [this] { schoolCaption(); });
    connect(dtSchools, &DataSource::reset, this, [this] { schoolCaption(); });
}

QDialog *Counters1FormCreate(QWidget *parent)
{
    return new frmT_Counters1(parent);
}

void frmT_Counters1::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    load();
}

void frmT_Counters1::load()
{
    if (loaded_)
        return;
    // Set before the handler runs, so that another show event during Form_Load does not start it a
    // second time.
    loaded_ = true;
    runHandler(this, "Form_Load", [this] { Form_Load(); });
}

void frmT_Counters1::Form_Load()
{
    // The sources get their database first, then their tables. Form_Activate comes last because it
    // takes the box lengths from the fields of the opened sources.
    FormDataControlsBind(this, State().BranchDBPath, true);
    dtFirma->setRecordSource(QStringLiteral("FIRMA"));
    dtFirma->refresh();
    dtSchools->setRecordSource(QStringLiteral("SCHOOLS"));
    dtSchools->refresh();
    dtCounters->setRecordSource(QStringLiteral("SYSTEM_COUNTERS"));
    dtCounters->refresh();
    Form_Activate();
}

void frmT_Counters1::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Before loading there are no fields to read, and while closing the form must not be set up
    // again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && loaded_ && !closing_)
        runHandler(this, "Form_Activate", [this] { Form_Activate(); });
}

void frmT_Counters1::Form_Activate()
{
    FormMaxLengthFromFields(fraFirma, dtFirma, 8);
    FormMaxLengthFromFields(fraSchools, dtSchools, 8);
    FormMaxLengthFromFields(fraCounters, dtCounters, 8);
    // Read at each activation, so a setting changed in another window takes effect when the
    // operator comes back here.
    const bool second = SettingGet(QStringLiteral("ApodPermitUseOfSecondCounter")).toBool();
    for (QWidget *c : formControls(this))
        if (c->property("Tag").toString() == QLatin1String(kSecondCounterTag))
            c->setVisible(second);
    const bool perSchool = SettingGet(QStringLiteral("MyDataIsOnSchoolInsteadOnBranch")).toBool();
    Text3[smyDataBranch]->setEnabled(perSchool);
    // The branch number is typed in one place only: in the school's box when the setting is on, in
    // the institution's box when it is off.
    Text1[fmyDataBranch]->setEnabled(!Text3[smyDataBranch]->isEnabled());
}

void frmT_Counters1::schoolCaption()
{
    const int row = dtSchools->currentRow();
    datSchools->setText(row < 0 ? QStringLiteral("Αρχείο σχολών")
                                : QStringLiteral("Σχολή : ") + dtSchools->value(row, QStringLiteral("SCHOOL_ID")).toString());
}

bool frmT_Counters1::eventFilter(QObject *watched, QEvent *event)
{
    // checking_ holds back the focus changes caused by the check itself, such as its message or
    // the return of the focus, which would otherwise start a check within a check.
    if (event->type() == QEvent::FocusOut && !closing_ && !checking_) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Another window coming up (a message, a menu) is no leaving of the box.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            if (auto *box = qobject_cast<QLineEdit *>(watched))
                boxLeft(box);
    }
    return QDialog::eventFilter(watched, event);
}

void frmT_Counters1::boxLeft(QLineEdit *box)
{
    // Starts as refused, so a check that breaks off with an error before giving its answer does
    // not count as accepted.
    bool accepted = false;
    checking_ = true;
    runHandler(this, box->objectName() + QStringLiteral("_Validate"), [&] { accepted = boxValidate(box); });
    checking_ = false;
    if (accepted) {
        // Accepting one box does not lift the refusal of another; that one must pass its own
        // check.
        if (refused_ == box)
            refused_ = nullptr;
        return;
    }
    refused_ = box;
    // The focus goes back as if it had never left: the box it went to is not checked for that.
    QTimer::singleShot(0, box, [this, box] {
        checking_ = true;
        box->setFocus(Qt::OtherFocusReason);
        checking_ = false;
        box->selectAll();
    });
}

// Checks the box that still has the focus, because a click on a navigator button or the Esc key
// causes no FocusOut. When the focus is elsewhere, the last refusal decides.
bool frmT_Counters1::focusedBoxAccepted()
{
    auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (box && box->window() == this && controlDataSource(box)) {
        boxLeft(box);
        return refused_ != box;
    }
    return refused_ == nullptr;
}

bool frmT_Counters1::boxValidate(QLineEdit *box)
{
    const QString db = State().BranchDBPath;
    const auto refuse = [](const CounterRefusal &r, Icon icon) {
        if (r.refused())
            messageBox(GetMessage(r.message, r.params), Buttons::Ok, icon);
        return !r.refused();
    };
    if (box == Text1[fAFM]) {
        QString afm = box->text();
        // The check may rewrite afm; the new form is put into the box even when the number is then
        // refused.
        const bool valid = InstitutionAfmCheck(afm);
        if (afm != box->text())
            box->setText(afm);
        if (!valid)
            messageBox(QString::fromUtf8(kAfmInvalidText), Buttons::Ok, Icon::Exclamation);
        return valid;
    }
    if (const int i = int(Text2.indexOf(box)); i >= 0) {
        // The previous pointer is kept and put back on both ways out, also when a check throws.
        const int before = MousePointerSet(11);
        CounterRefusal r;
        try {
            r = i == cAGM ? GeneralRegisterCounterCheck(db, box->text())
                          : BranchReceiptCounterCheck(db, i == cAR_APOD ? QStringLiteral("AR_APOD") : QStringLiteral("AR_APOD2"),
                                                      box->text());
            // Logged whatever the result, so refused entries are recorded too.
            UserActionLog(CountersActionTitle(2, i, box->text()), QString::fromLatin1(kNoQuery), false);
        } catch (...) {
            MousePointerSet(before);
            throw;
        }
        // Put back before refuse opens its message.
        MousePointerSet(before);
        return refuse(r, r.message == kMsgGeneralRegisterBelowStudents ? Icon::Information : Icon::Exclamation);
    }
    if (const int i = int(Text3.indexOf(box)); i >= 0) {
        CounterRefusal r;
        const int row = dtSchools->currentRow();
        // The number is checked against the prefix now in the box of the same counter, even if not
        // yet stored: AR_APOD2 goes with APOD_PREFIX2. Without a current school there is no
        // SCHOOL_ID to check for.
        if ((i == sAR_APOD || i == sAR_APOD2) && row >= 0)
            r = SchoolReceiptCounterCheck(db, i == sAR_APOD ? QStringLiteral("AR_APOD") : QStringLiteral("AR_APOD2"),
                                          qint32(dtSchools->value(row, QStringLiteral("SCHOOL_ID")).toInt()),
                                          Text3[i == sAR_APOD ? sAPOD_PREFIX : sAPOD_PREFIX2]->text(), box->text());
        else if (i == sVATRate)
            r = VatRateCheck(box->text());
        UserActionLog(CountersActionTitle(3, i, box->text()), QString::fromLatin1(kNoQuery), false);
        return refuse(r, Icon::Exclamation);
    }
    // The institution's other boxes are accepted as typed.
    return true;
}

void frmT_Counters1::cmdCopyMainRecords_Click()
{
    if (refused_)
        return;
    // Fills just the boxes of the school on show and writes nothing to the database itself. An
    // empty institution box empties the school's box as well.
    const int pairs[][2] = {{fNAME1, sNAME1}, {fNAME2, sNAME2},   {fADDRESS, sADDRESS},
                            {fPHONES, sPHONES}, {fADEIA, sADEIA}, {fDIRECTOR_NAME, sDIRECTOR_NAME}};
    for (const auto &p : pairs)
        Text3[p[1]]->setText(Text1[p[0]]->text());
}

void frmT_Counters1::cmdInvoiceSchools_Click()
{
    if (refused_)
        return;
    InvoiceSchoolsShow(this);
}

// False means only that a box was refused; a row out of range or already current changes nothing
// and still gives true.
bool frmT_Counters1::SchoolMove(int row)
{
    if (!focusedBoxAccepted())
        return false;
    // The range test needs the full count: with three schools, Next on row 2 asks for row 3 and
    // stays where it is.
    dtSchools->fetchAll();
    if (row < 0 || row >= dtSchools->rowCount() || row == dtSchools->currentRow())
        return true;
    // Must come before setCurrentRow, since storeBoxes writes to the current row and the texts
    // belong to the school being left.
    storeBoxes(dtSchools, Text3);
    dtSchools->setCurrentRow(row);
    return true;
}

// The three rows are stored one after the other, not together: if the schools fail, the
// institution's row is already written and the counters are not reached.
void frmT_Counters1::storeAll()
{
    storeBoxes(dtFirma, Text1);
    storeBoxes(dtSchools, Text3);
    storeBoxes(dtCounters, Text2);
}

void frmT_Counters1::cmdEnd_Click()
{
    accept();
}

// accept and reject both end here, so no way of closing the dialog through them skips the check
// and the storing.
void frmT_Counters1::done(int result)
{
    if (closing_)
        return;
    if (!focusedBoxAccepted())
        return;
    if (!runHandler(this, "Form_Unload", [this] { storeAll(); }))
        return;  // what could not be stored stays in the boxes to be mended
    // Hiding the dialog moves the focus and the activation; the flag keeps eventFilter and
    // changeEvent from reacting. It is cleared afterwards so that the form works if shown again.
    closing_ = true;
    QDialog::done(result);
    closing_ = false;
}

}  // namespace varto
