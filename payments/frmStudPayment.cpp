/*
 * Runs the dialog that spreads a received amount over a student's open charges and has a document
 * saved for it. The first show runs Form_Load, which fills the working table rows_ and the
 * defaults; Form_Activate is queued behind it, fills the invoice types and may save without a
 * click. A click on a charge and the spread button both change rows_ and the amount box, then
 * rewrite the summary in Text1, whose text decides whether saving is enabled. Command1_Click
 * collects the controls through saveInput and hands them to SaveDebt or TemporaryReceiptSave. Both
 * exits end in unload, which raises unloading_; until then closing is refused.
 */
#include "payments/frmStudPayment.h"
#include "payments/temporary_receipt.h"

#include "core/form_positions.h"
#include "core/invoice_types.h"
#include "core/messages_counters.h"
#include "core/operators.h"
#include "core/settings.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "lib/text_utils.h"
#include "platform/base/conversions.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/ui/events.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace varto {

using platform::db::RecordsetType;
using namespace platform::ui;

namespace {

// The rows of a statement on the branch database, field by field.
template <typename Fn>
void eachRow(const BoundSql &q, Fn fn)
{
    // The database and the snapshot live for this call alone, so fn must copy out what it wants to
    // keep. Without rows fn is not called.
    platform::db::Database db = OpenDB(State().BranchDBPath, false, true);
    platform::db::Recordset rs = db.openRecordset(q.sql, RecordsetType::Snapshot, q.params);
    for (; !rs.eof(); rs.moveNext())
        fn(rs);
}

// Paints a lamp and stores its colour. A colour of 0x0000FF gives red 255, green 0 and blue 0, so
// the style sheet gets #ff0000.
void setLamp(QFrame *shape, int colour)
{
    // The number is kept on the widget as given because shapeColour reads it back: MyDataStateShow
    // compares it with kLampGreen and saveInput passes it to the save. Changing just the style
    // sheet would leave both with the old state.
    shape->setProperty("FillColor", colour);
    // The colours are kept as the lamps were drawn: blue, green, red from the high byte down.
    const QColor c(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    shape->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid black;").arg(c.name()));
}

// A value that parseBool cannot read counts as no, so a flag is on when it is clearly set and off
// in every other case.
bool yes(const Variant &v)
{
    return platform::parseBool(v).value_or(false);
}

}  // namespace

// The window flags leave a title bar without a close button. The handlers are connected after the
// controls have their first state, so setting that state here runs none of them.
frmStudPayment::frmStudPayment(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    FormBuilder b(this, "frmStudPayment", QStringLiteral("Εισπράξεις"), 13080, 6840);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(9);

    ComboInvoiceTypes = b.add<QComboBox>("ComboInvoiceTypes", QString(), {120, 120, 4200, 315});
    Label1[0] = b.add<QLabel>("Label1", 0, QStringLiteral("Ποσόν:"), {120, 600, 1000, 285});
    Text3 = b.add<QLineEdit>("Text3", QString(), {1200, 540, 1600, 375});
    Text3->setMaxLength(10);
    QFont bold = Text3->font();
    bold.setBold(true);
    Text3->setFont(bold);
    Command3 = b.add<QPushButton>("Command3", QStringLiteral("Μοίρασμα >>"), {2900, 540, 1420, 375});
    Command3->setToolTip(QStringLiteral("Μοιράζει το αριστερά εμφανιζόμενο ποσόν στις χρεώσεις (δεξιά) με τη σειρά"));
    // Stays disabled until Text3_Change finds an amount that AmountSpreadAllowed accepts.
    Command3->setEnabled(false);
    Label1[2] = b.add<QLabel>("Label1", 2, QStringLiteral("Ημερομηνία Έκδοσης:"), {120, 1080, 2000, 285});
    DTPicker1 = b.add<QDateEdit>("DTPicker1", QString(), {2200, 1020, 2100, 345});
    DTPicker1->setCalendarPopup(true);
    DTPicker1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Check1 = b.add<QCheckBox>("Check1", QStringLiteral("Να εκτυπωθεί μηχαν/φική απόδειξη"), {120, 1500, 4200, 285});
    Label1[1] = b.add<QLabel>("Label1", 1, QStringLiteral("Αριθ. χειρόγραφης απόδειξης"), {120, 1900, 2900, 285});
    Text2 = b.add<QLineEdit>("Text2", QString(), {3080, 1860, 1240, 345});
    Text2->setMaxLength(6);
    chkSecondCounter = b.add<QCheckBox>("chkSecondCounter", QStringLiteral("Να χρησιμοποιηθεί ο δεύτερος μετρητής"),
                                        {120, 2300, 4200, 285});
    chkSecondCounter->hide();
    chkCredit = b.add<QCheckBox>("chkCredit", QStringLiteral("Επί πιστώσει (κάρτα, επιταγή κ.τ.λ.)"), {120, 2760, 4200, 285});
    Label1[3] = b.add<QLabel>("Label1", 3, QStringLiteral("Αριθ. πιστωτικού εγγράφου"), {120, 3160, 4200, 285});
    Label1[3]->hide();
    txtCreditNo = b.add<QLineEdit>("txtCreditNo", QString(), {120, 3460, 4200, 345});
    txtCreditNo->setMaxLength(50);
    txtCreditNo->hide();
    Label1[4] = b.add<QLabel>("Label1", 4, QStringLiteral("Τρόπος Πληρωμής"), {120, 3940, 4200, 285});
    DBComboPaymentSources = b.add<QComboBox>("DBComboPaymentSources", QString(), {120, 4240, 4200, 315});
    DBComboPaymentSources->setProperty("controlType", QStringLiteral("DBCombo"));
    DBList1 = b.add<QListWidget>("DBList1", QString(), {4560, 120, 8400, 3300});
    DBList1->setFont(fixed);
    DBList1->setToolTip(QStringLiteral("Επιλεκτική ενημέρωση σε μία-μία χρέωση. Λειτουργεί και αντίστροφα"));
    Text1 = b.add<QPlainTextEdit>("Text1", QString(), {4560, 3540, 8400, 2400});
    Text1->setReadOnly(true);
    Text1->setFont(fixed);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Command1 = b.add<QPushButton>("Command1", QStringLiteral("Αποθήκευση"), {9360, 6120, 1600, 450});
    // Text1_Change enables it once the summary has text, so nothing can be saved by click before
    // an amount has been spread.
    Command1->setEnabled(false);
    Command2 = b.add<QPushButton>("Command2", QStringLiteral("Έξοδος"), {11160, 6120, 1800, 450});
    Label1[18] = b.add<QLabel>("Label1", 18, QStringLiteral("MyData "), {120, 4800, 900, 285});
    Shape1[1] = b.add<QFrame>("Shape1", 1, QString(), {1080, 4830, 240, 240});
    Shape1[4] = b.add<QFrame>("Shape1", 4, QString(), {1380, 4830, 240, 240});
    imgMyDataSend = b.add<QLabel>("imgMyDataSend", QStringLiteral("➜"), {1700, 4800, 300, 285});
    imgMyDataSend->hide();
    // A lamp needs a stored colour from the start, since an unset property would be read back as
    // 0.
    for (QFrame *s : Shape1)
        setLamp(s, kLampGrey);
    b.enterEsc(Command2, Command2);

    connectHandler(Text3, &QLineEdit::textChanged, this, "Text3_Change", [this] { Text3_Change(); });
    connectHandler(Text1, &QPlainTextEdit::textChanged, this, "Text1_Change", [this] { Text1_Change(); });
    connectHandler(DBList1, &QListWidget::itemClicked, this, "DBList1_Click",
                   [this](QListWidgetItem *item) { DBList1_Click(DBList1->row(item)); });
    // Space does for the current row what a mouse click does, so charges can be toggled from the
    // keyboard.
    onKeyPress(DBList1, [this](int &KeyAscii) {
        if (KeyAscii == ' ' && DBList1->currentRow() >= 0) {
            KeyAscii = 0;
            runHandler(this, "DBList1_Click", [this] { DBList1_Click(DBList1->currentRow()); });
        }
    });
    connectHandler(Command3, &QPushButton::clicked, this, "Command3_Click", [this] { Command3_Click(); });
    connectHandler(Check1, &QCheckBox::toggled, this, "Check1_Click", [this] { Check1_Click(); });
    connectHandler(chkCredit, &QCheckBox::toggled, this, "chkCredit_Click", [this] { chkCredit_Click(); });
    // This signal also comes when code changes the index, not just the user; Form_Activate
    // therefore blocks it while filling the box.
    connectHandler(ComboInvoiceTypes, &QComboBox::currentIndexChanged, this, "ComboInvoiceTypes_Click",
                   [this] { ComboInvoiceTypes_Click(); });
    connectHandler(Command1, &QPushButton::clicked, this, "Command1_Click", [this] { Command1_Click(); });
    connectHandler(Command2, &QPushButton::clicked, this, "Command2_Click", [this] { Command2_Click(); });
}

frmStudPayment::~frmStudPayment() = default;

// The shape must not be null. A shape that setLamp has not touched gives 0.
int frmStudPayment::shapeColour(const QFrame *shape)
{
    return shape->property("FillColor").toInt();
}

void frmStudPayment::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The flags are raised before the handlers run, so showing the dialog again does not load the
    // charges anew and lose what has been spread in rows_.
    if (!loaded_) {
        loaded_ = true;
        runHandler(this, "Form_Load", [this] { Form_Load(); });
    }
    if (!activated_) {
        activated_ = true;
        // After the show, as the first activation comes: an automatic save may close the dialog.
        QMetaObject::invokeMethod(
            this, [this] { runHandler(this, "Form_Activate", [this] { Form_Activate(); }); }, Qt::QueuedConnection);
    }
}

// Also covers a close asked for through the window system, such as Alt+F4, which needs no close
// box.
void frmStudPayment::closeEvent(QCloseEvent *event)
{
    // No close box: the dialog is left by Command2 or by saving.
    if (!unloading_)
        event->ignore();
}

// QDialog turns Esc into reject(), so without this check the key would leave the dialog even after
// Form_Load has disabled Command2 for a preset amount.
void frmStudPayment::reject()
{
    if (unloading_)
        QDialog::reject();
}

// Ends the dialog with Accepted when a document ID was saved and Rejected otherwise. A temporary
// receipt leaves savedId_ at 0 and so counts as Rejected.
void frmStudPayment::unload()
{
    // Must come first: closeEvent and reject refuse to work while the flag is down.
    unloading_ = true;
    // Command1_Click has hidden the dialog before it gets here, and hiding already ends the loop
    // of exec, so in that case just the result is left to set.
    if (isVisible())
        done(savedId_ > 0 ? QDialog::Accepted : QDialog::Rejected);
    else
        setResult(savedId_ > 0 ? QDialog::Accepted : QDialog::Rejected);
}

// Order matters here: the student comes before the charges that depend on him, the stored defaults
// before the caller's presets, and the list before a preset amount is spread.
void frmStudPayment::Form_Load()
{
    if (!PrpStudent.present)
        PrpStudent = ShownStudentGet();
    const WorkingState &s = State();
    // A null or empty number becomes 0 before it is handed to ChargeRowsLoad.
    const qint64 agm = qint64(PrpStudent.agm.isNull() || PrpStudent.agm.isEmpty() ? 0 : PrpStudent.agm.toDouble());
    rows_ = ChargeRowsLoad(s.BranchDBPath, PrpSQL, agm, s.CurrentSchoolID);
    sourcesFill(174);
    QString name = PrpStudent.surname.toString() + QLatin1Char(' ') + PrpStudent.name.toString() + QStringLiteral(" (") +
                   PrpStudent.fatherName.toString() + QLatin1Char(')');
    setWindowTitle(QStringLiteral("Εισπράξεις - ") + TextSqueezeSpaces(name, 50));
    // Ticking the box runs Check1_Click through the toggled signal. When the stored choice is off
    // the state does not change, the handler does not run, and the number box Text2 stays visible
    // as built.
    Check1->setChecked(yes(UserField(QStringLiteral("DEBTS_PrintBill"))));
    DTPicker1->setDate(platform::os::today());
    DBList1->clear();
    // List items are added in the order of rows_, because DBList1_Click uses the list row as the
    // index into rows_. Sorting or filtering one of them alone would toggle the wrong charge.
    for (const ChargeRow &r : rows_)
        DBList1->addItem(r.listText);
    if (rows_.isEmpty())
        Command1->setEnabled(false);
    QString common;
    FormApplyFonts(this, common);
    // A preset amount follows the same path as a typed one: setting Text3 runs its check, then
    // Command3_Click spreads it. Command2 is disabled afterwards, which leaves saving as the way
    // out.
    if (!PrpMoney.isEmpty()) {
        Text3->setText(PrpMoney);
        Command3_Click();
        Command2->setEnabled(false);
    }
    // Applied last so that the caller's values win over the user's stored choice and today's date.
    // Setting chkCredit also refills the payment sources through its handler.
    if (PrpPrinted)
        Check1->setChecked(*PrpPrinted);
    if (PrpOnCredit)
        chkCredit->setChecked(*PrpOnCredit);
    if (PrpDate.isValid())
        DTPicker1->setDate(PrpDate);
}

void frmStudPayment::Form_Activate()
{
    if (DBComboPaymentSources->count() > 0)
        DBComboPaymentSources->setCurrentIndex(0);
    // Without the block, clearing and the first insertion would run ComboInvoiceTypes_Click, with
    // its database reads, on a half-filled list.
    ComboInvoiceTypes->blockSignals(true);
    ComboInvoiceTypes->clear();
    // All columns except InvoiceTypeID are joined with spaces into the visible text, and the ID
    // becomes the item's data. A row with the ID 7 and the columns A and B shows "A B" and carries
    // 7.
    eachRow(GetSQL(192, {Variant(qint64(State().CurrentSchoolID))}), [this](platform::db::Recordset &rs) {
        QStringList parts;
        Variant id;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            if (rs.fields().at(i).name.compare(QLatin1String("InvoiceTypeID"), Qt::CaseInsensitive) == 0)
                id = rs.field(i).value();
            else
                parts << rs.field(i).value().toString();
        }
        ComboInvoiceTypes->addItem(parts.join(QLatin1Char(' ')), QVariant(qlonglong(id.toInt())));
    });
    ComboInvoiceTypes->setCurrentIndex(ComboInvoiceTypes->count() > 0 ? 0 : -1);
    ComboInvoiceTypes->blockSignals(false);
    // Called by hand because the index was set with signals blocked. It sets counter_ and the
    // lamps for the first type; the automatic save below needs both.
    ComboInvoiceTypes_Click();
    if (State().AutoReceiptsRunning) {
        // The setting is searched as qlonglong, the type sourcesFill stored. If it names no listed
        // source, findData gives -1 and the first source stays selected.
        const int i = DBComboPaymentSources->findData(
            QVariant(qlonglong(SettingGet(QStringLiteral("ApodAutoPaymentSource")).toString().toLongLong())));
        if (i >= 0)
            DBComboPaymentSources->setCurrentIndex(i);
        // With this setting off the receipt is saved at once, without a click. With it on the
        // dialog stays open for the operator to look at and save.
        if (!yes(SettingGet(QStringLiteral("ApodAutoCheckEveryOne"))))
            Command1_Click();
    }
}

// Refilling drops the earlier choice and selects the first source, so a choice made before
// chkCredit changes is not kept. An empty result leaves no selection, which saveInput allows for.
void frmStudPayment::sourcesFill(long query)
{
    DBComboPaymentSources->clear();
    eachRow(GetSQL(query), [this](platform::db::Recordset &rs) {
        DBComboPaymentSources->addItem(rs.value(QStringLiteral("Description")).toString(),
                                       QVariant(qlonglong(rs.value(QStringLiteral("ID")).toInt())));
    });
    if (DBComboPaymentSources->count() > 0)
        DBComboPaymentSources->setCurrentIndex(0);
}

// Runs for typing and also when DBList1_Click or Command3_Click writes the changed amount back, so
// Command3 follows the box in all these cases.
void frmStudPayment::Text3_Change()
{
    if (!AmountTextValid(Text3->text())) {
        messageBox(GetMessage(32), Buttons::Ok);
        // Clearing the text fires the signal again, so this handler runs for the empty text before
        // Command3 is set below.
        Text3->clear();
    }
    Command3->setEnabled(AmountSpreadAllowed(Text3->text()));
}

// An empty summary stands for nothing to save, so this depends on the summary being empty when no
// charge has been given an amount.
void frmStudPayment::Text1_Change()
{
    Command1->setEnabled(!rows_.isEmpty() && !Text1->toPlainText().isEmpty());
}

void frmStudPayment::DBList1_Click(int row)
{
    if (row < 0 || row >= rows_.size())
        return;
    if (AmountTextEmpty(Text3->text())) {
        messageBox(GetMessage(33), Buttons::Ok);
        return;
    }
    // The box text goes into ChargeRowToggle as the amount at hand and comes back changed; rows_
    // and Text3 must be updated together or the money shown would no longer match the spread.
    QString box = Text3->text();
    ChargeRowToggle(rows_, row, false, box);
    Text3->setText(box);
    DistributionSummaryShow();
}

void frmStudPayment::Command3_Click()
{
    QString box = Text3->text();
    // On a refusal the handler leaves before the box, the list and the summary are written.
    if (!AmountDistribute(rows_, box)) {
        messageBox(QStringLiteral("Δεν έχετε βάλει χρήματα"), Buttons::Ok);
        return;
    }
    const int current = DBList1->currentRow();
    Text3->setText(box);
    DBList1->setCurrentRow(current);
    DistributionSummaryShow();
}

void frmStudPayment::DistributionSummaryShow()
{
    // The namespace prefix is needed: inside the class the plain name finds this member and hides
    // the free function that builds the text.
    Text1->setPlainText(varto::DistributionSummaryShow(rows_));
    Text1_Change();
}

// The handwritten number and its label are shown when the receipt is not printed, the case in
// which Command1_Click demands that number.
void frmStudPayment::Check1_Click()
{
    const bool printed = Check1->isChecked();
    Text2->setVisible(!printed);
    Label1[1]->setVisible(!printed);
    if (printed && yes(SettingGet(QStringLiteral("ApodPermitUseOfSecondCounter")))) {
        chkSecondCounter->show();
        const Variant prefix = GetField(State().BranchDBPath, QStringLiteral("SCHOOLS"),
                                        QStringLiteral("SCHOOL_ID=") + QString::number(State().CurrentSchoolID),
                                        QStringLiteral("APOD_PREFIX"), false);
        // The prefix is trimmed and put in capitals before the comparison, so " @ub " also ticks
        // the second counter. With a different prefix the tick is removed.
        chkSecondCounter->setChecked(prefix.toString().trimmed().toUpper() == QLatin1String("@UB"));
    }
    // Stored under the same user field that Form_Load reads, so the next dialog starts with this
    // choice.
    UserField(QStringLiteral("DEBTS_PrintBill"), Variant(printed));
}

void frmStudPayment::chkCredit_Click()
{
    credit_ = chkCredit->isChecked();
    txtCreditNo->setVisible(credit_);
    Label1[3]->setVisible(credit_);
    // Payments on credit have their own list of sources, read by another stored query.
    sourcesFill(credit_ ? 175 : 174);
}

// With no type chosen the previous counter_ and lamps stay as they are. Otherwise counter_ goes
// into the save as typeHasCounter, where it decides how the document is numbered.
void frmStudPayment::ComboInvoiceTypes_Click()
{
    if (ComboInvoiceTypes->currentText().isEmpty())
        return;
    const QString where = QStringLiteral("InvoiceTypeID=") + QString::number(ComboInvoiceTypes->currentData().toLongLong());
    counter_ = yes(GetField(State().BranchDBPath, QStringLiteral("MDInvoiseTypes"), where,
                            QStringLiteral("InvoiceHasCounter"), true));
    MyDataStateShow(yes(GetField(State().BranchDBPath, QStringLiteral("MDInvoiseTypes"), where,
                                 QStringLiteral("MustSendToMyData"), true)));
}

// The lamps are more than decoration: saveInput passes both colours on as incomeLamp and typeLamp.
// Without a sender program both are grey and the label is struck out, whatever the type asks for.
void frmStudPayment::MyDataStateShow(bool mustBeSent)
{
    QFont f = Label1[18]->font();
    if (MyDataSenderProgram().isEmpty()) {
        setLamp(Shape1[1], kLampGrey);
        setLamp(Shape1[4], kLampGrey);
        f.setStrikeOut(true);
        Label1[18]->setFont(f);
        imgMyDataSend->hide();
        return;
    }
    f.setStrikeOut(false);
    Label1[18]->setFont(f);
    setLamp(Shape1[1], yes(SettingGet(QStringLiteral("MyDataIncomeActive"))) ? kLampGreen : kLampRed);
    setLamp(Shape1[4], mustBeSent ? kLampGreen : kLampRed);
    // The arrow needs both lamps green. With income sending active and a type that is not sent,
    // the first is green, the second red, and the arrow stays hidden.
    imgMyDataSend->setVisible(shapeColour(Shape1[1]) == kLampGreen && shapeColour(Shape1[4]) == kLampGreen);
}

// Takes one copy of everything the save needs, so the save itself does not read the controls. Both
// the normal and the temporary path start from it.
PaymentSave frmStudPayment::saveInput() const
{
    PaymentSave p;
    p.typeId = qint32(ComboInvoiceTypes->currentData().toLongLong());
    p.typeText = ComboInvoiceTypes->currentText();
    p.typeHasCounter = counter_;
    p.printed = Check1->isChecked();
    p.secondCounter = chkSecondCounter->isChecked();
    p.typedNumber = Text2->text();
    p.date = DTPicker1->date();
    p.onCredit = credit_;
    p.creditNumber = txtCreditNo->text();
    // Without a selected source the field keeps its default value, so "none" is not turned into
    // the ID 0.
    if (DBComboPaymentSources->currentIndex() >= 0)
        p.paymentSource = Variant(qint64(DBComboPaymentSources->currentData().toLongLong()));
    p.paymentSourceText = DBComboPaymentSources->currentText();
    p.amountText = Text3->text();
    p.rows = rows_;
    p.incomeLamp = shapeColour(Shape1.value(1));
    p.typeLamp = shapeColour(Shape1.value(4));
    p.nameLabel = PrpStudent.nameLabel;
    p.addressLabel = PrpStudent.addressLabel;
    p.agmLabel = PrpStudent.agmLabel;
    p.afm = PrpStudent.afm.toString();
    // The receipt prints the student's row as the students window holds it; a student handed
    // over by the caller is read by number.
    p.student = StudentsFormCurrentStudent();
    const Variant shownAgm = p.student.value(QStringLiteral("AGM"));
    // The numbers are compared as text. If the students window stands on 120 and the caller handed
    // over 345, the row of 345 is read, so the receipt does not carry the wrong student's data.
    if (p.student.isEmpty() || shownAgm.toString() != PrpStudent.agm.toString())
        p.student = StudentRowRead(PrpStudent.agm.isNull() || PrpStudent.agm.isEmpty() ? 0 : PrpStudent.agm.toInt());
    return p;
}

void frmStudPayment::Command1_Click()
{
    const QString typed = Text2->text().trimmed();
    // A handwritten receipt needs a number made of digits. The check stands before hide(), so the
    // operator gets the dialog back and can correct the entry.
    if (!Check1->isChecked() && (typed.isEmpty() || !TextIsDigits(typed, false))) {
        messageBox(GetMessage(309), Buttons::Ok);
        return;
    }
    hide();
    // On the supervisor's drive the operator may write a temporary receipt instead.
    bool temporaryDone = false;
    const QString supervisor = SupervisorDatabaseFind();
    // The question is asked only if a supervisor database was found; otherwise the normal save
    // follows directly.
    if (!supervisor.isEmpty() &&
        messageBox(GetMessage(kMsgTemporaryQuestion), Buttons::YesNo, Icon::Question, GetMessage(kMsgTemporaryTitle), 1) ==
            Answer::Yes) {
        const PaymentSave p = saveInput();
        TemporaryReceipt t;
        t.databasePath = supervisor;
        t.printed = p.printed;
        t.typedNumber = p.typedNumber;
        t.date = p.date;
        t.onCredit = p.onCredit;
        t.creditNumber = p.creditNumber;
        t.paymentSource = p.paymentSource;
        t.paymentSourceText = p.paymentSourceText;
        t.rows = p.rows;
        t.nameLabel = p.nameLabel;
        t.addressLabel = p.addressLabel;
        t.agmLabel = p.agmLabel;
        t.student = p.student;
        // A temporary receipt that was not written leaves nothing: no normal save follows.
        TemporaryReceiptSave(t, &saveFailure_);
        temporaryDone = true;
    }
    if (!temporaryDone) {
        const qint64 agm = rows_.isEmpty() ? 0 : rows_.first().agm;
        // The log entry is written before the save, so an attempt leaves a trace even if no
        // document comes out of it. The entry after it names the saved ID, which is 0 after a
        // failed save.
        UserActionLog(QStringLiteral("Invoice Start"), QString::fromLatin1(kNoQuery), false, QString(),
                      QStringLiteral("ΑΓΜ: ") + QString::number(agm));
        savedId_ = SaveDebt(saveInput(), &saveFailure_);
        UserActionLog(QStringLiteral("Invoice End, ") +
                          (Check1->isChecked() ? QStringLiteral("Μηχανογραφική") : QStringLiteral("Χειρόγραφη")),
                      QStringLiteral("O_APOD where ID=") + QString::number(savedId_), true);
    }
    // Done on both paths and before unload, so the charges are already refreshed when exec returns
    // to the caller.
    DebtsRefresh();
    unload();
}

void frmStudPayment::Command2_Click()
{
    unload();
}

void StudentPaymentCollect(QWidget *parent)
{
    if (!OperationAllowed(51))
        return;
    // No Prp value is set, so Form_Load takes the student of the students window and the default
    // selection of charges.
    frmStudPayment dialog(parent);
    dialog.exec();
}

}  // namespace varto
