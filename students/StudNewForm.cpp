/*
 * Shows one student in a dialog, for entry or correction, and saves the result through
 * StudentSave. PrpAction and PrpRecID must be set before the dialog is shown: "EDIT" corrects that
 * row, while other values enter a new student. The first show loads the class list and then the
 * row, each box is checked as it loses the focus, and Save_Click repeats a failed check, validates
 * the whole entry and searches for duplicates before it writes. asRead_ keeps the row as first
 * read for the save. closing_, raised on the way out, silences the focus and activation events.
 */
#include "students/StudNewForm.h"

#include "core/messages_counters.h"
#include "core/operators.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "enrolment/enrolment.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "lib/text_utils.h"
#include "platform/base/greek_format.h"
#include "platform/db/data_source.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"
#include "platform/ui/rich_text_box.h"
#include "students/StudentsForm.h"
#include "students/student_union.h"
#include "students/students.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace varto {

using platform::db::DataSource;
using namespace platform::ui;

namespace {

// Null and empty values both become an empty string, so callers can show a column without testing
// it first.
QString textOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

const QColor kRed(255, 0, 0);

// The fields that the dialog writes besides its boxes.
const QStringList kOtherFields{QStringLiteral("FYLO"),       QStringLiteral("PubSchoolClassID"),
                               QStringLiteral("COMMENTS"),   QStringLiteral("PHOTO"),
                               QStringLiteral("VarField01"), QStringLiteral("VarField02"),
                               QStringLiteral("VarField03"), QStringLiteral("AGM"),
                               QStringLiteral("BRANCH_CODE")};

}  // namespace

StudNewForm::StudNewForm(QWidget *parent) : QDialog(parent)
{
    FormBuilder b(this, "StudNewForm", QStringLiteral("Εγγραφή σπουδαστή"), 13800, 9300);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    // Qt deletes the dialog once it has closed, so an opener must not keep a plain pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);

    txtHelp = b.add<QPlainTextEdit>("txtHelp", QString(), {120, 120, 1900, 8400});
    txtHelp->setReadOnly(true);
    txtHelp->setFrameShape(QFrame::NoFrame);
    txtHelp->setFocusPolicy(Qt::NoFocus);
    {
        QPalette p = txtHelp->palette();
        p.setColor(QPalette::Text, kRed);
        p.setColor(QPalette::Base, palette().color(QPalette::Window));
        txtHelp->setPalette(p);
    }

    const QMap<int, QString> &captions = StudentLabelCaptions();
    // The main column: boxes 0 to 13; the second column: 14 to 17 and the AMKA; the frame of the
    // tax-obliged person: 18 to 21.
    fraTaxObliged = nullptr;
    const auto label = [&](int index, const QRect &twips, QWidget *in = nullptr) {
        Label1.insert(index, b.add<QLabel>("Label1", index, captions.value(index), twips, in));
    };
    // Runs down the main column in twips and also places what follows the boxes, so a box added
    // there pushes the later controls down.
    int top = 120;
    for (int i = 0; i < kStudentBoxCount; ++i) {
        const StudentBox &box = StudentBoxAt(i);
        QRect place;
        QWidget *in = nullptr;
        if (i <= 13) {
            if (i == 11) {
                // Box 11 shares the line of box 10. top has already moved on by 360, which is
                // taken back here; box 10 is 900 wide and ends at 5400, just before this one
                // starts at 5500. Box 11 gets no label.
                place = {5500, top - 360, 2100, 315};
            } else {
                label(box.label, {2200, top + 30, 2250, 285});
                place = {4500, top, i == 10 ? 900 : 3100, 315};
                top += 360;
            }
        } else if (i <= 17 || i == kBoxAmka) {
            // Boxes 14 to 17 take rows 0 to 3 and the AMKA row 4, at 120 + 4 × 360 = 1560.
            const int row = i == kBoxAmka ? 4 : i - 14;
            const int y = 120 + row * 360;
            label(box.label, {7800, y + 30, 2700, 285});
            place = {10550, y, 3100, 315};
        } else {
            if (!fraTaxObliged) {
                fraTaxObliged = b.add<QGroupBox>("fraTaxObliged", QStringLiteral("Φορολογικός υπόχρεος"),
                                                 {7800, 2000, 5850, 2700});
                auto *note = b.add<QLabel>(
                    "lblTaxObligedNote",
                    QStringLiteral("Aυτός ο οποίος πληρώνει τα δίδακτρα και χρησιμοποιεί την απόδειξη για "
                                   "φορολογικούς σκοπούς"),
                    {120, 240, 5000, 480}, fraTaxObliged);
                note->setWordWrap(true);
                cmdCopyTaxFields = b.add<QPushButton>("cmdCopyTaxFields", QStringLiteral("⇩"), {5200, 240, 500, 400},
                                                      fraTaxObliged);
                cmdCopyTaxFields->setToolTip(QStringLiteral("Αντιγράφει το Επώνυμο του σπουδαστή, και το πατρώνυμο "
                                                            "ως όνομα φορολογικού υπόχρεου"));
            }
            in = fraTaxObliged;
            // Counted from the top of the frame, not of the dialog: box 18 lies at 780 and box 21
            // at 780 + 3 × 450 = 2130.
            const int y = 780 + (i - 18) * 450;
            label(box.label, {120, y + 30, 2300, 285}, in);
            place = {2500, y, 3200, 315};
        }
        auto *t = b.add<QLineEdit>("Text1", i, QString(), place, in);
        // showRow and entryValues find the column of a box through this property, so both follow
        // the table behind StudentBoxAt.
        t->setProperty("DataField", QString::fromLatin1(box.field));
        t->setProperty("Tag", QString::fromUtf8(box.tag));
        t->installEventFilter(this);
        // The boxes are appended in table order, which makes the position in Text1 the index that
        // the kBox constants and the handlers use.
        Text1.append(t);
    }
    Text1[14]->setToolTip(
        QStringLiteral("Το τηλέφωνο στο οποίο θα μεταδίδονται διαφημιστικά και ενημερωτικά φωνητικά μηνύματα"));
    Text1[15]->setToolTip(
        QStringLiteral("Το τηλέφωνο στο οποίο θα μεταδίδονται διαφημιστικά και ενημερωτικά γραπτά μηνύματα"));

    lblPubClass = b.add<QLabel>("lblPubClass", QStringLiteral("Τάξη σχολείου"), {2200, top + 30, 2250, 285});
    DBCBPubClass = b.add<QComboBox>("DBCBPubClass", QString(), {4500, top, 3100, 315});
    DBCBPubClass->setProperty("controlType", QStringLiteral("DBCombo"));
    top += 420;
    lblVariableFieldsSession = b.add<QLabel>("lblVariableFieldsSession", QString(), {2200, top, 5400, 285});
    top += 330;
    for (int i = 0; i < 3; ++i)
        Check1.append(b.add<QCheckBox>("Check1", i, QString(), {2200 + i * 1850, top, 1800, 300}));
    top += 420;
    lblComments = b.add<QLabel>("lblComments", QStringLiteral("Διάφορα σχόλια. Μπορούν να μπουν και αντικείμενα."),
                                {2200, top, 5400, 285});
    RichTextBox1 = b.add<RichTextBox>("RichTextBox1", QString(), {2200, top + 300, 11450, 8500 - top - 300 - 600});

    StdCmdButSEX = b.add<QPushButton>("StdCmdButSEX", QString(), {7800, 4850, 900, 900});
    StdCmdButSEX->setIconSize(QSize(56, 56));
    StudentPhoto = b.add<QLabel>("StudentPhoto", QString(), {8900, 4850, 1600, 1900});
    StudentPhoto->setToolTip(QStringLiteral("'κλικ' για εμφάνιση επιλογών"));
    StudentPhoto->setFrameShape(QFrame::Box);
    StudentPhoto->setScaledContents(true);
    cmdPassword = b.add<QPushButton>("cmdPassword", QStringLiteral("Έκδοση Κωδικού Διαδικτυακής Πρόσβασης"),
                                     {10700, 4850, 2950, 600});

    Save = b.add<QPushButton>("Save", QStringLiteral("Αποθήκευση"), {10200, 8700, 1650, 450});
    Cancel = b.add<QPushButton>("Cancel", QStringLiteral("Άκυρο"), {12000, 8700, 1650, 450});
    b.enterEsc(nullptr, Cancel);
    // Buttons in a dialog are auto-default, which lets Enter press them; Save and Cancel give that
    // up so that Enter cannot end the entry.
    Save->setAutoDefault(false);
    Cancel->setAutoDefault(false);

    Data1 = new DataSource(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->setRecordSource(QStringLiteral("SELECT * FROM M_MASTER WHERE ID = ?"));
    Data1->setReadOnly(true);
    dt_PubClass = new DataSource(this);
    dt_PubClass->setObjectName(QStringLiteral("dt_PubClass"));
    dt_PubClass->setRecordSource(QStringLiteral("SELECT ClassRank, ClassName FROM PublicSchoolClass ORDER BY ClassRank"));
    dt_PubClass->setReadOnly(true);

    photoMenuBuild();
    connectHandler(StdCmdButSEX, &QPushButton::clicked, this, "StdCmdButSEX_Click", [this] { StdCmdButSEX_Click(); });
    connectHandler(cmdCopyTaxFields, &QPushButton::clicked, this, "cmdCopyTaxFields_Click",
                   [this] { cmdCopyTaxFields_Click(); });
    connectHandler(Save, &QPushButton::clicked, this, "Save_Click", [this] { Save_Click(); });
    connectHandler(Cancel, &QPushButton::clicked, this, "Cancel_Click", [this] { Cancel_Click(); });
}

StudNewForm::~StudNewForm() = default;

void StudNewForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Load and activate run once each, in this order, because showRow looks the class up in the
    // list that Form_Load fills. Showing the dialog again skips both and so keeps what was typed.
    if (!loaded_) {
        loaded_ = true;
        if (parentWidget())
            move(parentWidget()->window()->geometry().center() - rect().center());
        runHandler(this, QStringLiteral("Form_Load"), [this] { Form_Load(); });
    }
    if (!activated_) {
        activated_ = true;
        runHandler(this, QStringLiteral("Form_Activate"), [this] { Form_Activate(); });
    }
}

void StudNewForm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Another window of the program waits while a student is being entered.
    if (event->type() != QEvent::ActivationChange)
        return;
    // The guard waits until the dialog has been active once, since an activation change may arrive
    // before that. It also stays quiet while the dialog is hidden or closing.
    if (isActiveWindow())
        wasActive_ = true;
    else if (wasActive_ && isVisible() && !closing_)
        FormCriticalTaskGuard(this);
}

void StudNewForm::closeEvent(QCloseEvent *event)
{
    // Covers a close that comes neither from Save nor from Cancel, which raise the flag
    // themselves.
    closing_ = true;
    QDialog::closeEvent(event);
}

void StudNewForm::keyPressEvent(QKeyEvent *event)
{
    // Only Save and Cancel leave the dialog: Esc is Cancel, and Enter never closes it.
    if (event->key() == Qt::Key_Escape) {
        // Going through the button keeps Esc on the path of Cancel_Click, so PrpAction is marked
        // and closing_ is raised just as for a click.
        Cancel->click();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

void StudNewForm::Form_Load()
{
    FormDataControlsBind(this, State().BranchDBPath, true);
    dt_PubClass->refresh();
    DBCBPubClass->clear();
    // Entry 0 is an empty choice without data and means no class: showRow falls back to it, and
    // entryValues writes it as 0.
    DBCBPubClass->addItem(QString(), QVariant());
    for (int r = 0; r < dt_PubClass->rowCount(); ++r)
        DBCBPubClass->addItem(textOf(dt_PubClass->value(r, QStringLiteral("ClassName"))),
                              QVariant(qlonglong(dt_PubClass->value(r, QStringLiteral("ClassRank")).toInt())));
}

void StudNewForm::Form_Activate()
{
    const bool edit = PrpAction == QLatin1String("EDIT");
    cmdPassword->setVisible(SettingYes(QStringLiteral("VartoHybridCodeEnabled")));
    cmdPassword->setEnabled(edit);
    // Data1 is refreshed for a new student too, with -1 as the id, because FormMaxLengthFromFields
    // works from it further down.
    Data1->setParameters({Variant(edit ? PrpRecID : qint64(-1))});
    Data1->refresh();
    if (edit) {
        setWindowTitle(QStringLiteral("Διόρθωση στοιχείων σπουδαστή"));
        const StudentValues row = StudentRead(PrpRecID);
        if (row.isEmpty()) {
            // Removed by another operator since the card showed it: nothing to correct.
            messageBox(GetMessage(kMsgStudentGone), Buttons::Ok, Icon::Exclamation);
            closeLater();
            return;
        }
        // The values the operator starts from. Save_Click hands them to StudentSave, which can
        // answer that the row was changed meanwhile, and takes the student's own branch from them
        // for the duplicate search. They are not updated while the operator types.
        for (int i = 0; i < kStudentBoxCount; ++i)
            asRead_.insert(QString::fromLatin1(StudentBoxAt(i).field), row.value(QString::fromLatin1(StudentBoxAt(i).field)));
        for (const QString &f : kOtherFields)
            asRead_.insert(f, row.value(f));
        showRow(row);
    } else {
        setWindowTitle(QStringLiteral("Εγγραφή σπουδαστή"));
        showRow(StudentValues());
    }
    VariableFieldsPrepare();
    FormMaxLengthFromFields(this, Data1, 10);
    Text1[kBoxAmka]->setFocus();
}

// Fills the dialog from a row and resets what an earlier one left. An empty row serves a new
// student: missing columns read as null, so the boxes are cleared, no sex is set and the class
// falls to the empty entry.
void StudNewForm::showRow(const StudentValues &row)
{
    for (QLineEdit *t : std::as_const(Text1)) {
        const QString field = t->property("DataField").toString();
        const Variant v = row.value(field, Variant::null());
        // A value that is not a date is shown as its plain text instead of being dropped.
        if (field == QLatin1String("BIRTHDATE"))
            t->setText(v.isDate() ? platform::formatDate(v.toDate()) : textOf(v));
        else
            t->setText(textOf(v));
    }
    const Variant fylo = row.value(QStringLiteral("FYLO"));
    // Three states: true is a man, false a woman, and no value means that the sex is not known
    // yet. The last must stay apart from false, because entryValues then leaves the column out.
    fylo_ = fylo.isNull() || fylo.isEmpty() ? std::nullopt : std::optional<bool>(fylo.toBool());
    showSex();
    const Variant rank = row.value(QStringLiteral("PubSchoolClassID"));
    // findData gives -1 for a rank that is not in the list; the std::max below turns that into
    // entry 0.
    const int at = rank.isNull() || rank.isEmpty() ? 0 : DBCBPubClass->findData(QVariant(qlonglong(rank.toInt())));
    DBCBPubClass->setCurrentIndex(std::max(at, 0));
    RichTextBox1->setHtml(textOf(row.value(QStringLiteral("COMMENTS"))));
    photo_ = row.value(QStringLiteral("PHOTO")).toBytes();
    // Loading is no change: until StudentPhotoSet raises this flag, entryValues leaves PHOTO out.
    photoChanged_ = false;
    showPhoto(photo_);
    for (int i = 0; i < 3; ++i)
        Check1[i]->setChecked(false);
    // A stored text ticks its box, whatever caption it was saved with.
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        if (!it.key().startsWith(QLatin1String("VarField"), Qt::CaseInsensitive))
            continue;
        // Reads the two digits after the eight letters of the prefix: "VarField02" gives 2 and
        // ticks Check1[1]. Other numbers are passed over.
        const int n = it.key().mid(8, 2).toInt();
        if (n >= 1 && n <= 3 && !textOf(it.value()).trimmed().isEmpty())
            Check1[n - 1]->setChecked(true);
    }
}

void StudNewForm::VariableFieldsPrepare()
{
    const Variant caption = SettingGet(QStringLiteral("StudentVariableFieldsSessionCaption"));
    lblVariableFieldsSession->setText(caption.isString() ? caption.toString() : QString());
    const QStringList names = StudentVariableFieldNames();
    for (int i = 0; i < 3; ++i) {
        Check1[i]->setText(names[i]);
        // A box without a caption would store nothing the operator could tell apart.
        Check1[i]->setVisible(!names[i].isEmpty());
    }
}

void StudNewForm::showSex()
{
    // A missing picture leaves the button without one.
    const QString file = fylo_.value_or(false) ? QStringLiteral("MAN.BMP") : QStringLiteral("WOMAN.BMP");
    StdCmdButSEX->setIcon(QIcon(QPixmap(QDir(State().PicturesFolderPath).filePath(file))));
    // An unset sex shows the same picture as a woman; the property stays empty then and tells the
    // two apart.
    StdCmdButSEX->setProperty("Picture", fylo_ ? file : QString());
}

void StudNewForm::StdCmdButSEX_Click()
{
    // The first click on an unset sex gives a man, since the missing value counts as false and is
    // negated; later clicks alternate.
    fylo_ = !fylo_.value_or(false);
    showSex();
}

void StudNewForm::showPhoto(const QByteArray &bytes)
{
    QPixmap p;
    if (!bytes.isEmpty())
        p.loadFromData(bytes);
    StudentPhoto->setPixmap(p);
}

// Takes a new picture and keeps it as PNG bytes, the form that is later saved. A null picture
// removes the photo: photo_ stays empty while photoChanged_ is raised, and entryValues turns that
// pair into a null column.
void StudNewForm::StudentPhotoSet(const QImage &picture)
{
    photo_.clear();
    if (!picture.isNull()) {
        QBuffer buffer(&photo_);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }
    photoChanged_ = true;
    showPhoto(photo_);
}

void StudNewForm::cmdCopyTaxFields_Click()
{
    Text1[kBoxTaxLastName]->setText(Text1[kBoxSurname]->text());
    Text1[kBoxTaxFirstName]->setText(Text1[kBoxFatherName]->text());
}

// Goes through all labels and not just the failing ones, so that the red of an earlier attempt
// disappears once its box is right.
void StudNewForm::paintLabels(const QList<int> &failing)
{
    for (auto it = Label1.cbegin(); it != Label1.cend(); ++it) {
        QPalette p = it.value()->palette();
        p.setColor(QPalette::WindowText, failing.contains(it.key()) ? kRed : palette().color(QPalette::ButtonText));
        it.value()->setPalette(p);
    }
}

// Trims the boxes in place and passes their texts in index order. What comes back are label
// numbers, the keys of Label1, which need not equal the box indexes. An empty list means that the
// entry may be saved.
bool StudNewForm::ValidateStudentEntry()
{
    QStringList boxes;
    for (QLineEdit *t : std::as_const(Text1)) {
        t->setText(t->text().trimmed());
        boxes.append(t->text());
    }
    const QList<int> failing = StudentEntryFailingLabels(boxes, SettingYes(QStringLiteral("MOEnableMenu")));
    paintLabels(failing);
    return failing.isEmpty();
}

// Runs when a box loses the focus, and again from Save_Click for a box that failed. Cancel must
// come in false; it is only ever raised here, to ask for the focus back. A number typed in one box
// can fill others: the AMKA sets the birth date and the sex, the tax number the boxes of the
// tax-obliged person. The box's own text is cleaned last.
void StudNewForm::Text1_Validate(int Index, bool &Cancel)
{
    txtHelp->clear();
    QLineEdit *box = Text1[Index];
    const qint64 rowId = PrpAction == QLatin1String("EDIT") ? PrpRecID : 0;
    if (Index == kBoxAmka && !box->text().trimmed().isEmpty()) {
        const AmkaBoxCheck check = StudentAmkaCheck(box->text(), rowId);
        if (!check.valid) {
            txtHelp->setPlainText(check.help);
            Cancel = true;
            // A number refused because it is taken keeps the focus as well, but still goes on to
            // the cleaning at the end.
            if (!check.taken)
                return;  // an invalid number is left as typed
        } else {
            // A valid number overwrites a birth date and a sex entered by hand.
            Text1[kBoxBirthDate]->setText(check.birthDate);
            fylo_ = check.male;
            showSex();
        }
    }
    if (Index == kBoxAfm) {
        const QString found = TaxObligedGetByAFM(box->text(), rowId);
        if (!found.isEmpty()) {
            QString comma = QStringLiteral(",");
            const std::pair<int, int> items[] = {{1, kBoxTaxLastName}, {2, kBoxTaxFirstName}, {3, kBoxDoy}};
            for (const auto &[item, target] : items) {
                const QString value = ListItemGet(found, item, comma);
                // An empty item leaves its box as it stands, so a partial match does not wipe what
                // the operator typed.
                if (!value.isEmpty())
                    Text1[target]->setText(value);
            }
        }
    }
    box->setText(StudentBoxClean(box->text(), StudentNameBox(Index)));
}

void StudNewForm::Text1_GotFocus(int Index)
{
    ControlFocusHighlight(QList<QWidget *>(Text1.begin(), Text1.end()), Index, true);
}

void StudNewForm::Text1_LostFocus(int Index)
{
    ControlFocusHighlight(QList<QWidget *>(Text1.begin(), Text1.end()), Index, false);
}

// Turns the focus and key events of the Text1 boxes into handler calls. Objects that are not in
// Text1 get index -1 and go straight to the base class. Focus events still reach the box
// afterwards, while the keys that move the focus stop here.
bool StudNewForm::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    const int index = box ? int(Text1.indexOf(box)) : -1;
    if (index < 0)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        runHandler(this, QStringLiteral("Text1_GotFocus"), [this, index] { Text1_GotFocus(index); });
        break;
    case QEvent::FocusOut: {
        runHandler(this, QStringLiteral("Text1_LostFocus"), [this, index] { Text1_LostFocus(index); });
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // The check runs when the operator moves on, not when another window comes up or the
        // dialog is closing; nor for a box left while the focus goes back to a box that failed.
        if (closing_ || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        if (returningTo_ >= 0 && returningTo_ != index)
            break;
        bool cancel = false;
        runHandler(this, QStringLiteral("Text1_Validate"), [this, index, &cancel] { Text1_Validate(index, cancel); });
        // Remembered for Save_Click, which can run before the focus is back in the box and must
        // not save past the failed check. A box that passes clears it.
        heldBox_ = cancel ? index : -1;
        if (cancel) {
            returningTo_ = index;
            QPointer<QLineEdit> back(box);
            // Qt is still moving the focus while FocusOut is handled, so the return waits for the
            // next turn of the event loop. Until then returningTo_ stays set, and the box that
            // received the focus meanwhile is not checked when it loses it again.
            QTimer::singleShot(0, this, [this, back] {
                if (back && !closing_)
                    back->setFocus(Qt::OtherFocusReason);
                returningTo_ = -1;
            });
        }
        break;
    }
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter || key->key() == Qt::Key_Down) {
            // Returning true after the move keeps Enter from the box and the dialog.
            focusNextPrevChild(true);
            return true;
        }
        if (key->key() == Qt::Key_Up) {
            focusNextPrevChild(false);
            return true;
        }
        break;
    }
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

// Collects the columns to save from the controls. Two are left out when there is nothing to say
// about them: FYLO while no sex is set, and PHOTO while the picture is untouched.
StudentValues StudNewForm::entryValues() const
{
    StudentValues v;
    for (QLineEdit *t : Text1)
        v.insert(t->property("DataField").toString(), Variant(t->text()));
    // The checks let only a date of the calendar through.
    const std::optional<QDate> birth = StudentBirthDateRead(Text1[kBoxBirthDate]->text());
    // Must follow the loop above, which has already stored the typed text under this name; the
    // date, or null for a box that holds none, takes its place.
    v.insert(QStringLiteral("BIRTHDATE"), birth ? Variant(*birth) : Variant::null());
    if (fylo_)
        v.insert(QStringLiteral("FYLO"), Variant(*fylo_));
    const QVariant rank = DBCBPubClass->currentData();
    v.insert(QStringLiteral("PubSchoolClassID"),
             Variant(qint64(rank.isValid() && !DBCBPubClass->currentText().isEmpty() ? rank.toLongLong() : 0)));
    v.insert(QStringLiteral("COMMENTS"), Variant(RichTextBox1->toHtml()));
    if (photoChanged_)
        v.insert(QStringLiteral("PHOTO"), photo_.isEmpty() ? Variant::null() : Variant(photo_));
    // A ticked box stores its present caption, so saving a row replaces a text that was stored
    // under an older one. An unticked box stores an empty text.
    for (int i = 0; i < 3; ++i)
        v.insert(QStringLiteral("VarField0%1").arg(i + 1),
                 Variant(Check1[i]->isChecked() ? Check1[i]->text() : QString()));
    return v;
}

// Each step may end the save, and the cheap checks come before those that ask the operator or
// write. A return leaves the dialog open with its entries, so that the operator can correct them
// and try again; only a student who is gone closes it.
void StudNewForm::Save_Click()
{
    if (!OperationAllowed(kOperationStudentSave, true))
        return;
    // A box whose check kept the focus must pass it before anything is saved.
    if (heldBox_ >= 0) {
        bool cancel = false;
        Text1_Validate(heldBox_, cancel);
        if (cancel) {
            Text1[heldBox_]->setFocus();
            return;
        }
        heldBox_ = -1;
    }
    if (!ValidateStudentEntry())
        return;
    const bool isNew = PrpAction != QLatin1String("EDIT");
    DuplicateSearchEntry entry;
    entry.surname = Text1[kBoxSurname]->text();
    entry.firstName = Text1[kBoxFirstName]->text();
    entry.fatherName = Text1[kBoxFatherName]->text();
    entry.birthDate = StudentBirthDateRead(Text1[kBoxBirthDate]->text()).value_or(QDate());
    entry.id = isNew ? 0 : PrpRecID;
    // A correction searches with the branch stored in the row, which need not be the one the
    // operator works in now.
    entry.branch = isNew ? State().CurrentBranchID : qint32(asRead_.value(QStringLiteral("BRANCH_CODE")).toInt());
    const QString answer = DuplicateStudentSearch(entry);
    if (answer == QLatin1String(kDuplicateCancel))
        return;

    StudentSaveInput in;
    in.isNew = isNew;
    in.id = PrpRecID;
    in.values = entryValues();
    if (!isNew)
        in.asRead = asRead_;
    // An answer that is neither cancel nor none is passed on as the link.
    in.link = answer == QLatin1String(kDuplicateNone) ? QString() : answer;
    const StudentSaveOutcome out = StudentSave(in);
    switch (out.result) {
    case StudentSaveResult::Saved: break;
    case StudentSaveResult::Busy: return;  // the file-busy message was shown
    case StudentSaveResult::ChangedMeanwhile:
        messageBox(GetMessage(kMsgStudentChangedMeanwhile), Buttons::Ok, Icon::Exclamation);
        return;
    case StudentSaveResult::Gone:
        messageBox(GetMessage(kMsgStudentGone), Buttons::Ok, Icon::Exclamation);
        closeLater();
        return;
    case StudentSaveResult::Failed:
        messageBox(GetMessage(kMsgStudentSaveFailed, {Variant(out.reason)}), Buttons::Ok, Icon::Critical);
        return;
    }

    mainFormMoveTo(isNew ? out.id : PrpBookMark);
    // Asked after the save, so a no leaves the student stored, merely without a code.
    if (isNew && SettingYes(QStringLiteral("VartoHybridCodeEnabled")) &&
        messageBox(QStringLiteral("Να δημιουργηθεί και να σταλεί κωδικός διαδικτυακής πρόσβασης;"), Buttons::YesNo,
                   Icon::Question) == Answer::Yes)
        WebCodeIssueFor(out.agm);
    closing_ = true;
    // The lesson dialog opens after this one has closed, so it is given this dialog's parent. The
    // QPointer becomes null if that parent is destroyed in between.
    QPointer<QWidget> owner = parentWidget();
    close();
    if (isNew) {
        NewLessonShow(owner, QStringLiteral("NEW"), 0);
        // Done a second time so that the list shows the student as he stands after NewLessonShow.
        mainFormMoveTo(out.id);
    }
}

// Does nothing when there is no students form. The refresh comes before the search, since a row
// just added could not be found in the old list.
void StudNewForm::mainFormMoveTo(qint64 id)
{
    if (StudentsForm *form = StudentsFormInstance(false)) {
        form->MasterRefresh();
        form->MasterFindId(qint32(id));
    }
}

void StudNewForm::Cancel_Click()
{
    PrpAction = QStringLiteral("CANCEL");
    // The click may have taken the focus from a box that failed its check; the flag stops the
    // pending return of the focus to it.
    closing_ = true;
    close();
}

// Closes on the next turn of the event loop, because Form_Activate calls this while showEvent is
// still running. closing_ is raised at once, so no box is checked in between.
void StudNewForm::closeLater()
{
    closing_ = true;
    QTimer::singleShot(0, this, [this] { close(); });
}

}  // namespace varto
