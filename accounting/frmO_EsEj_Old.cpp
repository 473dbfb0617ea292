/*
 * Builds the older entry window, fills its lists from the branch database and turns the user's
 * input into one OldEntryInput for the save. The constructor makes widgets and connections but
 * reads no data; the first show event runs Form_Load, and every show event ends with
 * Form_Activate. The handlers share OnCredit, which chooses the payment source list and goes into
 * the saved input. OldEntrySave takes a snapshot of the widgets and hands it to
 * OldEntryDocumentSave with a callback that clears the boxes.
 */
#include "accounting/frmO_EsEj_Old.h"

#include "accounting/old_entry.h"
#include "core/messages_counters.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "lib/stored_sql.h"
#include "platform/db/data_source.h"
#include "platform/os/clock.h"
#include "platform/ui/events.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace varto {

using namespace platform::ui;
using platform::db::DataSource;

namespace {

// Null and empty values both give an empty string, so an account with a null ANALYSH is still
// listed, as its code followed by " - ".
QString textOf(const Variant &v)
{
    return (v.isNull() || v.isEmpty()) ? QString() : v.toString();
}

}  // namespace

frmO_EsEj_Old::frmO_EsEj_Old(QWidget *parent) : QDialog(parent)
{
    FormBuilder b(this, "frmO_EsEj_Old", QStringLiteral("Έσοδα - Έξοδα"), 7800, 6200);
    // Both lists get their full length first because they are filled by index and out of order:
    // Label1[6] and Label1[7] are assigned before Label1[0].
    Text1 = QList<QLineEdit *>(6, nullptr);
    Label1 = QList<QLabel *>(10, nullptr);

    Frame1 = b.add<QGroupBox>("Frame1", QStringLiteral("Είδος καταχώρησης"), {120, 120, 3000, 900});
    Option1 = {b.add<QRadioButton>("Option1", 0, QStringLiteral("Έσοδo"), {150, 400, 1300, 300}, Frame1),
               b.add<QRadioButton>("Option1", 1, QStringLiteral("Έξοδo"), {1550, 400, 1300, 300}, Frame1)};
    Check1 = b.add<QCheckBox>("Check1", QStringLiteral("Να εκτυπωθεί μηχαν/φική απόδειξη"), {3300, 220, 4300, 300});
    chkCredit = b.add<QCheckBox>("chkCredit", QStringLiteral("Επί πιστώσει (κάρτα, επιταγή κ.τ.λ.)"), {3300, 620, 4300, 300});

    Label1[6] = b.add<QLabel>("Label1", 6, QStringLiteral("Ημερομηνία :"), {120, 1230, 2000, 285});
    DTPicker1 = b.add<QDateEdit>("DTPicker1", QString(), {2200, 1200, 1600, 315});
    DTPicker1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DTPicker1->setCalendarPopup(true);
    Label1[7] = b.add<QLabel>("Label1", 7, QStringLiteral("Κωδ. λογαριασμού :"), {120, 1630, 2000, 285});
    DBCombo1 = b.add<QComboBox>("DBCombo1", QString(), {2200, 1600, 5400, 315});
    DBCombo1->setProperty("controlType", QStringLiteral("DBCombo"));

    const char *captions[] = {"Ποσόν :",     "Ονοματεπώνυμο :",     "Αιτιολογία :",
                              "Αρ. απόδειξης :", "Α.Φ.Μ. και Δ.Ο.Υ. :", "Διεύθυνση :"};
    const int lengths[] = {14, 40, 60, 10, 50, 50};
    const int widths[] = {1800, 5400, 5400, 1800, 5400, 5400};
    for (int i = 0; i < 6; ++i) {
        // Rows stand 400 apart and a box starts 30 above its label: for i = 2 the label is at 2030
        // + 800 = 2830 and the box at 2800.
        const int y = 2030 + i * 400;
        Label1[i] = b.add<QLabel>("Label1", i, QString::fromUtf8(captions[i]), {120, y, 2000, 285});
        Text1[i] = b.add<QLineEdit>("Text1", i, QString(), {2200, y - 30, widths[i], 315});
        Text1[i]->setMaxLength(lengths[i]);
    }
    Text1[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Label1[9] = b.add<QLabel>("Label1", 9, QStringLiteral("Τρόπος Πληρωμής"), {120, 4480, 2000, 285});
    DBComboPaymentSources = b.add<QComboBox>("DBComboPaymentSources", QString(), {2200, 4450, 3400, 315});
    DBComboPaymentSources->setProperty("controlType", QStringLiteral("DBCombo"));
    Label1[8] = b.add<QLabel>("Label1", 8, QStringLiteral("Αριθ. πιστωτικού εγγράφου"), {120, 4880, 2700, 285});
    txtCreditNo = b.add<QLineEdit>("txtCreditNo", QString(), {2900, 4850, 2700, 315});
    txtCreditNo->setMaxLength(50);

    cmdSave = b.add<QPushButton>("cmdSave", QStringLiteral("Αποθήκευση"), {3900, 5450, 1700, 500});
    cmdEnd = b.add<QPushButton>("cmdEnd", QStringLiteral("Τέλος"), {5800, 5450, 1700, 500});
    b.enterEsc(nullptr, cmdEnd);

    QList<QWidget *> order{Option1[0], Option1[1], Check1, chkCredit, DTPicker1, DBCombo1};
    for (QLineEdit *box : std::as_const(Text1))
        order << box;
    order << DBComboPaymentSources << txtCreditNo << cmdSave << cmdEnd;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    Data1 = new DataSource(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->setReadOnly(true);
    DataPaymentSources = new DataSource(this);
    DataPaymentSources->setObjectName(QStringLiteral("DataPaymentSources"));
    DataPaymentSources->setReadOnly(true);

    // A choice by mouse or by the arrow keys of the group.
    for (int i = 0; i < 2; ++i)
        connectHandler(Option1[i], &QRadioButton::toggled, this, "Option1_Click", [this, i](bool on) {
            // Switching the pair toggles both buttons, one off and one on; acting on the one that
            // goes on gives a single Option1_Click per change.
            if (on)
                Option1_Click(i);
        });
    // The clicked signal comes from the user and not from setChecked, so Option1_Click can untick
    // Check1 without running Check1_Click.
    connectHandler(Check1, &QCheckBox::clicked, this, "Check1_Click", [this] { Check1_Click(); });
    connectHandler(chkCredit, &QCheckBox::clicked, this, "chkCredit_Click", [this] { chkCredit_Click(); });
    connectHandler(cmdSave, &QPushButton::clicked, this, "cmdSave_Click", [this] { cmdSave_Click(); });
    connectHandler(cmdEnd, &QPushButton::clicked, this, "cmdEnd_Click", [this] { cmdEnd_Click(); });
    QList<QWidget *> boxes;
    for (QLineEdit *box : std::as_const(Text1))
        boxes << box;
    for (int i = 0; i < 6; ++i) {
        QLineEdit *box = Text1[i];
        connectHandler(box, &QLineEdit::textChanged, this, "Text1_Change", [this, i] { Text1_Change(i); });
        onGotFocus(box, [boxes, i] { ControlFocusHighlight(boxes, i, true); });
        onLostFocus(box, [boxes, i] { ControlFocusHighlight(boxes, i, false); });
        onKeyPress(box, [boxes, i](int &KeyAscii) { KeyAscii = KeyArrowsMoveInArray(boxes, i, KeyAscii, false); });
        onKeyDown(box, [boxes, i](int &KeyCode, int) { KeyCode = KeyArrowsMoveInArray(boxes, i, KeyCode, true); });
    }
}

void frmO_EsEj_Old::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        runHandler(this, "Form_Load", [this] { Form_Load(); });
    }
    runHandler(this, "Form_Activate", [this] { Form_Activate(); });
}

// Runs once per window. It fills both lists and then sets the starting state: an expense dated
// today, with no account chosen and Save disabled until an amount is typed.
void frmO_EsEj_Old::Form_Load()
{
    FormDataControlsBind(this, State().BranchDBPath, true);
    Data1->setRecordSource(QStringLiteral("SELECT KVDIKOS, ANALYSH FROM ACCPLAN ORDER BY KVDIKOS"));
    Data1->refresh();
    Data1->fetchAll();
    DBCombo1->clear();
    for (int r = 0; r < Data1->rowCount(); ++r) {
        const QString code = textOf(Data1->value(r, QStringLiteral("KVDIKOS")));
        DBCombo1->addItem(code + QStringLiteral(" - ") + textOf(Data1->value(r, QStringLiteral("ANALYSH"))), code);
    }
    sourcesRefresh();
    OldEntryClear();
    // Raises toggled and so runs Option1_Click(1), which puts the receipt tick box and the number
    // box in their expense state.
    Option1[1]->setChecked(true);
    Check1->setVisible(false);
    Check1->setChecked(false);
    txtCreditNo->setVisible(false);
    Label1[8]->setVisible(false);
    DTPicker1->setDate(platform::os::today());
    cmdSave->setEnabled(false);
}

// Follows each show, after any loading, and each printed save. It returns the payment source to
// the first row, or to -1 when the list is empty, and puts the cursor in the amount box; the other
// entries stay as they are.
void frmO_EsEj_Old::Form_Activate()
{
    DBComboPaymentSources->setCurrentIndex(DBComboPaymentSources->count() > 0 ? 0 : -1);
    Text1[0]->setFocus();
    MousePointerSet(0);
}

// Rebuilds the payment source list with the query that OnCredit selects. The earlier choice is
// lost: the first row becomes current, or none when the query returns no rows.
void frmO_EsEj_Old::sourcesRefresh()
{
    const BoundSql q = OnCredit ? GetSQL(175) : GetSQL(174);
    DataPaymentSources->setRecordSource(q.sql);
    DataPaymentSources->setParameters(q.params);
    DataPaymentSources->refresh();
    DataPaymentSources->fetchAll();
    DBComboPaymentSources->clear();
    for (int r = 0; r < DataPaymentSources->rowCount(); ++r)
        DBComboPaymentSources->addItem(textOf(DataPaymentSources->value(r, QStringLiteral("Description"))),
                                       QVariant(qlonglong(DataPaymentSources->value(r, QStringLiteral("ID")).toDouble())));
    DBComboPaymentSources->setCurrentIndex(DBComboPaymentSources->count() > 0 ? 0 : -1);
}

void frmO_EsEj_Old::Text1_Change(int index)
{
    if (index != 0)
        return;
    if (!OldEntryAmountTextAllowed(Text1[0]->text())) {
        messageBox(GetMessage(kMsgOldEntryAmountWrong), Buttons::Ok);
        // Clearing raises textChanged, so this handler runs again, nested, on the empty text
        // before the line below disables Save.
        Text1[0]->clear();
    }
    cmdSave->setEnabled(!Text1[0]->text().isEmpty());
}

// The receipt tick box belongs to an income. An expense hides and unticks it and gives back the
// number box that a tick had disabled, so a return to income starts unticked.
void frmO_EsEj_Old::Option1_Click(int index)
{
    const bool income = index == 0;
    Check1->setVisible(income);
    if (!income) {
        Text1[3]->setEnabled(true);
        Label1[3]->setEnabled(true);
        Check1->setChecked(false);
    }
}

// A ticked receipt blocks typing a number. Disabling the box keeps any text already in it, and
// SaveInput still reads that text.
void frmO_EsEj_Old::Check1_Click()
{
    Text1[3]->setEnabled(!Check1->isChecked());
    Label1[3]->setEnabled(!Check1->isChecked());
}

void frmO_EsEj_Old::chkCredit_Click()
{
    // OnCredit has to change before sourcesRefresh, which picks its query by it.
    OnCredit = chkCredit->isChecked();
    txtCreditNo->setVisible(OnCredit);
    Label1[8]->setVisible(OnCredit);
    sourcesRefresh();
}

// Leaves the date, the kind, the credit choice and the payment source in place for the next entry.
// Emptying the amount also disables Save, through Text1_Change.
void frmO_EsEj_Old::OldEntryClear()
{
    for (QLineEdit *box : std::as_const(Text1))
        box->clear();
    DBCombo1->setCurrentIndex(-1);
}

// Texts are handed over as typed, without parsing. With no account or payment source chosen, those
// fields keep the defaults of OldEntryInput.
OldEntryInput frmO_EsEj_Old::SaveInput() const
{
    OldEntryInput in;
    in.expense = Option1[1]->isChecked();
    // Holds for an income alone: with the expense button on, the result is false even if Check1 is
    // ticked.
    in.printed = !in.expense && Check1->isChecked();
    in.onCredit = OnCredit;
    in.creditNumber = txtCreditNo->text();
    in.amountText = Text1[0]->text();
    in.name = Text1[1]->text();
    in.reason = Text1[2]->text();
    in.typedNumber = Text1[3]->text();
    in.afm = Text1[4]->text();
    in.address = Text1[5]->text();
    in.date = DTPicker1->date();
    if (DBCombo1->currentIndex() >= 0)
        in.account = DBCombo1->currentData().toString();
    if (DBComboPaymentSources->currentIndex() >= 0) {
        in.paymentSource = Variant(qint64(DBComboPaymentSources->currentData().toLongLong()));
        in.paymentSourceText = DBComboPaymentSources->currentText();
    }
    return in;
}

// The input is copied before the save, so in.printed does not depend on what the callback does to
// the widgets. Form_Activate follows only when the returned id is above 0 and a receipt was asked
// for.
void frmO_EsEj_Old::OldEntrySave()
{
    const OldEntryInput in = SaveInput();
    const qint64 id = OldEntryDocumentSave(in, [this] { OldEntryClear(); });
    // The preview's closing brings the window back to the front: it is activated again.
    if (id > 0 && in.printed)
        Form_Activate();
}

void frmO_EsEj_Old::cmdSave_Click()
{
    OldEntrySave();
}

void frmO_EsEj_Old::cmdEnd_Click()
{
    close();
}

QWidget *OldEntryFormCreate(QWidget *parent)
{
    return new frmO_EsEj_Old(parent);
}

}  // namespace varto
