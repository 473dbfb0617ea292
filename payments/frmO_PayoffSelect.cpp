/*
 * Runs a modal window that collects how a debt is paid and hands the result back as a value.
 * PayOffSelectShow fills the heading and the owed text, then exec() brings up the window, whose
 * first show loads the payment sources and sets the date. The option buttons decide whether the
 * amount frame is open and what its box holds. Every way out leads to cmdExit_Click, which tests
 * the amount for options 0 and 1 and stores answer_ just before it accepts; a refused amount
 * leaves the window open.
 */
#include "payments/frmO_PayoffSelect.h"

#include "core/form_positions.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/text_utils.h"
#include "payments/payment_spread.h"
#include "platform/base/greek_format.h"
#include "platform/db/data_source.h"
#include "platform/os/clock.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace varto {

using platform::Money;
using platform::Variant;
using platform::db::DataSource;
using namespace platform::ui;

namespace {

// Every payment source not deleted, the default ones first.
const QString kSourcesSql = QStringLiteral(
    "SELECT ID, Description FROM AS_PaymentSources WHERE NOT coalesce(DELETED, 0) ORDER BY Isdefault DESC, SortOrder, ID");

}  // namespace

// Empty items keep their separators, so a reader can rely on the position of each item. Kind "2"
// with no amount and no source gives "2§§§§" followed by the date. A Null source and an empty one
// both come out as an empty item.
QString PayOffAnswer::text() const
{
    const QString id = sourceId.isNull() || sourceId.isEmpty() ? QString() : sourceId.toString();
    return QStringList{kind, amountText, id, sourceDescription, date.isValid() ? platform::formatDateTime(date) : QString()}
        .join(kPayOffSeparator);
}

Money PayOffAnswer::amount() const
{
    return AmountOfText(amountText);
}

// The order matters: the text must have passed as a number before it is turned into Money and
// compared. Only the empty box asks for no selection, since it has no text to select.
PayOffAmountRefusal PayOffAmountCheck(const QString &amountText, const QString &owedText)
{
    if (amountText.isEmpty())
        return {QStringLiteral("Για να γίνει εξόφληση πρέπει να υπάρχει ποσόν"), false};
    if (!TextIsDecimal(amountText) || AmountTextEmpty(amountText))
        return {QStringLiteral("Επιτρέπονται μόνον αριθμοί και ένα ','"), true};
    const Money amount = AmountOfText(amountText);
    if (amount.isZero())
        return {QStringLiteral("Δεν γίνεται εξόφληση με μηδενικό ποσόν"), true};
    // Both texts are compared as Money, not as strings. With "50,00" owed, "60,00" is refused,
    // while "50,00" passes because equal amounts are allowed.
    if (AmountOfText(owedText) < amount)
        return {QStringLiteral("Δεν είναι δυνατόν το ποσόν που έδωσε να υπερβαίνει το χρέος"), true};
    return {};
}

frmO_PayoffSelect::frmO_PayoffSelect(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    FormBuilder b(this, "frmO_PayoffSelect", QStringLiteral("Είσπραξη"), 6600, 4680);
    lblInfo = b.add<QLabel>("lblInfo", QString(), {0, 0, 6600, 375});
    lblInfo->setAlignment(Qt::AlignCenter);
    lblInfo->setAutoFillBackground(true);
    lblInfo->setStyleSheet(QStringLiteral("background-color: black; color: white; font-weight: bold;"));
    Label1 = b.add<QLabel>("Label1", QStringLiteral("Οφειλόμενο ποσόν:"), {240, 540, 2000, 285});
    lblPoson = b.add<QLabel>("lblPoson", QString(), {2300, 540, 2000, 285});
    QFont bold = lblPoson->font();
    bold.setBold(true);
    lblPoson->setFont(bold);
    Option1 = {b.add<QRadioButton>("Option1", 0, QStringLiteral("Πλήρωσε το σύνολο του οφειλόμενου ποσού (εξόφλησε)"),
                                   {240, 960, 6200, 285}),
               b.add<QRadioButton>("Option1", 1, QStringLiteral("Πλήρωσε μέρος του οφειλόμενου ποσού"), {240, 1290, 6200, 285}),
               b.add<QRadioButton>("Option1", 2, QStringLiteral("Το μετάνοιωσα. Δεν θέλω να καταχωρήσω κάτι."),
                                   {240, 1620, 6200, 285})};
    Frame1 = b.add<QGroupBox>("Frame1", QString(), {240, 2000, 6120, 1800});
    Label2 = {b.add<QLabel>("Label2", 0, QStringLiteral("Ημερομηνία"), {120, 1260, 2400, 285}, Frame1),
              b.add<QLabel>("Label2", 1, QStringLiteral("Ποσόν που εισπράχθηκε"), {120, 240, 2400, 285}, Frame1),
              b.add<QLabel>("Label2", 2, QStringLiteral("Τρόπος είσπραξης"), {120, 750, 2400, 285}, Frame1)};
    txtPoson = b.add<QLineEdit>("txtPoson", QString(), {2600, 210, 1800, 345}, Frame1);
    txtPoson->setMaxLength(12);
    DBComboPaymentSources = b.add<QComboBox>("DBComboPaymentSources", QString(), {2600, 720, 3360, 315}, Frame1);
    DBComboPaymentSources->setProperty("controlType", QStringLiteral("DBCombo"));
    DTPicker1 = b.add<QDateTimeEdit>("DTPicker1", QString(), {2600, 1230, 1800, 345}, Frame1);
    DTPicker1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DTPicker1->setCalendarPopup(true);
    // The frame stays hidden until option 0 or 1 is clicked; no option is checked at the start.
    Frame1->hide();
    cmdExit = b.add<QPushButton>("cmdExit", QStringLiteral("Έξοδος"), {4860, 4020, 1500, 450});
    cmdExit->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    b.enterEsc(cmdExit, cmdExit);

    DataPaymentSources = new DataSource(this);
    DataPaymentSources->setObjectName(QStringLiteral("DataPaymentSources"));
    DataPaymentSources->setReadOnly(true);
    DataPaymentSources->setRecordSource(kSourcesSql);

    // The index is captured by value, so each button passes its own position in Option1, which is
    // what the switch in Option1_Click expects.
    for (int i = 0; i < Option1.size(); ++i)
        connectHandler(Option1[i], &QRadioButton::clicked, this, "Option1_Click", [this, i] { Option1_Click(i); });
    connectHandler(cmdExit, &QPushButton::clicked, this, "cmdExit_Click", [this] { cmdExit_Click(); });
}

void frmO_PayoffSelect::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The flag is set before the handler runs, so a further show event cannot load the list twice.
    // Form_Activate is called at every show and holds its own flag.
    if (!loaded_) {
        loaded_ = true;
        runHandler(this, "Form_Load", [this] { Form_Load(); });
    }
    runHandler(this, "Form_Activate", [this] { Form_Activate(); });
}

// The source is bound to the branch database before it is read, and all rows are fetched before
// rowCount() limits the loop. The ID travels as item data, from where cmdExit_Click takes it back.
void frmO_PayoffSelect::Form_Load()
{
    FormDataControlsBind(this, State().BranchDBPath, true);
    DataPaymentSources->refresh();
    DataPaymentSources->fetchAll();
    DBComboPaymentSources->clear();
    for (int r = 0; r < DataPaymentSources->rowCount(); ++r)
        DBComboPaymentSources->addItem(DataPaymentSources->value(r, QStringLiteral("Description")).toString(),
                                       QVariant(qlonglong(DataPaymentSources->value(r, QStringLiteral("ID")).toInt())));
}

void frmO_PayoffSelect::Form_Activate()
{
    if (activated_)
        return;
    activated_ = true;
    // The query sorts default sources first, so index 0 is the proposed one. An empty list keeps
    // index -1, which becomes a Null source in the answer.
    if (DBComboPaymentSources->count() > 0)
        DBComboPaymentSources->setCurrentIndex(0);
    // The picker displays the day alone, but the value set here has the time as well, and that
    // time goes into the answer.
    DTPicker1->setDateTime(platform::os::now());
}

// Gives -1 while no button is checked; cmdExit_Click then leaves the kind empty and tests no
// amount.
int frmO_PayoffSelect::chosen() const
{
    for (int i = 0; i < Option1.size(); ++i)
        if (Option1[i]->isChecked())
            return i;
    return -1;
}

// The frame is shown before the switch so that the box is already visible when option 1 gives it
// the focus. Option 0 copies the owed text and locks the box; option 1 starts from an empty one,
// so a copied total cannot pass for a part payment by oversight.
void frmO_PayoffSelect::Option1_Click(int index)
{
    Frame1->show();
    switch (index) {
    case 0:
        txtPoson->setText(lblPoson->text());
        txtPoson->setEnabled(false);
        break;
    case 1:
        txtPoson->clear();
        txtPoson->setEnabled(true);
        txtPoson->setFocus();
        break;
    default: Frame1->hide(); break;
    }
}

void frmO_PayoffSelect::AmountFocus(bool selectAll)
{
    if (selectAll)
        txtPoson->setSelection(0, int(txtPoson->text().size()));
    txtPoson->setFocus();
}

void frmO_PayoffSelect::cmdExit_Click()
{
    // The trimmed text is written back first, so that the tests, the box and the answer all hold
    // the same text.
    txtPoson->setText(txtPoson->text().trimmed());
    PayOffAnswer a;
    const int option = chosen();
    if (option == 0 || option == 1) {
        const PayOffAmountRefusal refusal = PayOffAmountCheck(txtPoson->text(), lblPoson->text());
        if (!refusal.text.isEmpty()) {
            messageBox(refusal.text, Buttons::Ok);
            // With option 0 the box is disabled and cannot be corrected, so the focus moves there
            // only under option 1.
            if (txtPoson->isEnabled())
                AmountFocus(refusal.selectText);
            return;
        }
        a.kind = QStringLiteral("1");
    } else if (option == 2) {
        a.kind = QStringLiteral("2");
    }
    // The amount, source and date are filled in whatever the option. After option 2 the box may
    // still hold the text of an earlier choice, so a caller must look at kind before using the
    // amount.
    a.amountText = txtPoson->text();
    const int source = DBComboPaymentSources->currentIndex();
    if (source >= 0) {
        a.sourceId = Variant(qint64(DBComboPaymentSources->itemData(source).toLongLong()));
        a.sourceDescription = DBComboPaymentSources->itemText(source);
    } else {
        a.sourceId = Variant::null();
    }
    a.date = DTPicker1->dateTime();
    answer_ = a;
    accept();
}

// Does not call QDialog::reject(): closing happens through accept() in cmdExit_Click, or not at
// all when the amount is refused.
void frmO_PayoffSelect::reject()
{
    runHandler(this, "cmdExit_Click", [this] { cmdExit_Click(); });
}

PayOffAnswer PayOffSelectShow(QWidget *parent, const QString &heading, Money owed)
{
    frmO_PayoffSelect dialog(parent);
    dialog.lblInfo->setText(heading);
    dialog.lblPoson->setText(AmountBoxText(owed));
    dialog.exec();
    // The result of exec() is not needed, as kind tells the outcome. The answer is returned by
    // value, so it outlives the local dialog.
    return dialog.answer();
}

}  // namespace varto
