#pragma once
// The pay-off choice ("Είσπραξη"): the modal window in which the operator says how a document
// issued on credit is being paid (the whole amount owed, a part of it, or nothing after all), how
// much was received, by which payment source and on which date. It writes nothing: the cash book's
// settle command reads its answer after it has closed.

#include "platform/base/money.h"
#include "platform/base/variant.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform::db {
class DataSource;
}

namespace varto {

// What the operator chose. kind: "1" a payment to record (the whole or a part, its amount tested),
// "2" nothing to record, "" no option chosen.
struct PayOffAnswer {
    QString kind;
    QString amountText;  // the amount box, trimmed (decimal comma)
    platform::Variant sourceId;  // ID of AS_PaymentSources (Null when the list is empty)
    QString sourceDescription;  // as the list showed it
    QDateTime date;  // the payment date, with the time of day it holds

    // The five items joined by "§", as the pay-off texts read them.
    QString text() const;
    // The amount in cents (0 for an empty or invalid box).
    platform::Money amount() const;
};
inline const QString kPayOffSeparator = QStringLiteral("§");

// The tests of the amount on leaving with option 0 or 1, in order: the text of the first that
// fails (whether to select the box's text with it), or an empty text when the amount passes. The
// owed text is the amount owed as the caller gave it (decimal comma). The zero test looks at the
// amount in cents, as it will be recorded.
struct PayOffAmountRefusal {
    QString text;
    bool selectText = false;
};
PayOffAmountRefusal PayOffAmountCheck(const QString &amountText, const QString &owedText);

class frmO_PayoffSelect : public QDialog {
public:
    explicit frmO_PayoffSelect(QWidget *parent = nullptr);

    QLabel *lblInfo = nullptr;  // the heading: the document's number and payer
    QLabel *Label1 = nullptr;
    QLabel *lblPoson = nullptr;  // the amount owed, as text
    QList<QRadioButton *> Option1;  // 0 the whole amount, 1 a part, 2 nothing
    QGroupBox *Frame1 = nullptr;
    QList<QLabel *> Label2;  // 0 date, 1 amount, 2 payment source
    QLineEdit *txtPoson = nullptr;
    QComboBox *DBComboPaymentSources = nullptr;
    platform::db::DataSource *DataPaymentSources = nullptr;
    QDateTimeEdit *DTPicker1 = nullptr;
    QPushButton *cmdExit = nullptr;

    void Form_Load();
    void Form_Activate();
    void Option1_Click(int index);
    void cmdExit_Click();
    // Gives the amount box the focus, its whole text selected when selectAll.
    void AmountFocus(bool selectAll);

    // The answer the window left when it closed.
    const PayOffAnswer &answer() const { return answer_; }

protected:
    void showEvent(QShowEvent *event) override;
    // The window has no way out but cmdExit: Esc and the close request go through its tests.
    void reject() override;

private:
    int chosen() const;

    PayOffAnswer answer_;
    bool loaded_ = false, activated_ = false;
};

// Shows the choice modally with the heading and the amount owed, and gives its answer.
PayOffAnswer PayOffSelectShow(QWidget *parent, const QString &heading, platform::Money owed);

}  // namespace varto
