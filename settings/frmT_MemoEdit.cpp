/*
 * Edits one text field of one database row in a modal window. MemoEditShow fills the prp members
 * and runs the dialog; the first show event runs Form_Load, which reads the field into Text1, and
 * cmdSave_Click hands the box's text to MemoStore. Loading and saving each build their own
 * MemoTarget from those members, so they must be set before the window is shown and left alone
 * until it closes. The key fetched at load stays in key_ for the save.
 */
#include "settings/frmT_MemoEdit.h"

#include "core/messages_counters.h"
#include "platform/base/variant.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"
#include "platform/ui/twips.h"
#include "settings/memo_edit.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace varto {

using namespace platform::ui;
using platform::Variant;

namespace {

constexpr long kMsgRowInUse = 1646;
constexpr long kMsgRowGone = 1647;
constexpr long kMsgRowNotFound = 1648;
constexpr long kMsgNotScrambled = 1649;
constexpr long kMsgNoKey = 1650;

}  // namespace

frmT_MemoEdit::frmT_MemoEdit(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // MemoEditShow keeps the dialog on the stack, so closing must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    FormBuilder b(this, "frmT_MemoEdit", QStringLiteral("Σημείωση"), 9285, 10905);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    Text1 = b.add<QPlainTextEdit>("Text1", QString(), {120, 120, 9015, 10155});
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab goes on to the buttons instead of putting a tab character into the memo.
    Text1->setTabChangesFocus(true);
    cmdSave = b.add<QPushButton>("cmdSave", QStringLiteral("Αποθήκευση"), {120, 10335, 1800, 480});
    cmdSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    cmdExit = b.add<QPushButton>("cmdExit", QStringLiteral("Έξοδος"), {7335, 10335, 1800, 480});
    cmdExit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    // Enter in the text is a new line; Esc leaves without storing.
    b.enterEsc(nullptr, cmdExit);
    setFixedSize(size());

    connectHandler(cmdSave, &QPushButton::clicked, this, "cmdSave_Click", [this] { cmdSave_Click(); });
    connectHandler(cmdExit, &QPushButton::clicked, this, "cmdExit_Click", [this] { cmdExit_Click(); });
}

void frmT_MemoEdit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!loaded_) {
        // Set before Form_Load runs: a later show event, such as the one after minimising, must
        // not read the field again over text being typed.
        loaded_ = true;
        if (parentWidget())
            move(parentWidget()->window()->frameGeometry().center() - rect().center());
        runHandler(this, "Form_Load", [this] { Form_Load(); });
    }
}

void frmT_MemoEdit::Form_Load()
{
    const MemoTarget target{prpDataBase, prpTable, prpField, prpWhereClause, prpEncrypt};
    if (prpEncrypt) {
        key_ = MemoKey();
        if (key_.isEmpty()) {
            messageBox(GetMessage(kMsgNoKey), Buttons::Ok, Icon::Critical);
            // Form_Load runs inside the show event, before exec() has started its event loop; the
            // zero timer puts the reject off until that loop is there to be ended.
            QTimer::singleShot(0, this, &QDialog::reject);
            return;
        }
    }
    const std::optional<QString> text = MemoRead(target, key_);
    if (!text) {
        messageBox(GetMessage(kMsgRowNotFound), Buttons::Ok, Icon::Exclamation);
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    // The box keeps bare line feeds; the field keeps CR LF.
    QString shown = *text;
    Text1->setPlainText(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void frmT_MemoEdit::cmdSave_Click()
{
    const MemoTarget target{prpDataBase, prpTable, prpField, prpWhereClause, prpEncrypt};
    // Turns the load's conversion round: "a", line feed, "b" becomes "a", CR, LF, "b", and the
    // check below sees the text in that form.
    const QString text = Text1->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (prpEncrypt) {
        // One character that cannot be scrambled stops the whole save before MemoStore is called;
        // the message names it and the text stays for correction.
        if (const std::optional<QChar> c = MemoCharacterNotScrambled(text)) {
            messageBox(GetMessage(kMsgNotScrambled, {Variant(QString(*c))}), Buttons::Ok, Icon::Exclamation);
            return;
        }
    }
    switch (MemoStore(target, text, key_)) {
    case MemoWrite::Stored:
        accept();
        return;
    case MemoWrite::Locked:
        messageBox(GetMessage(kMsgRowInUse), Buttons::Ok, Icon::Exclamation);
        return;
    case MemoWrite::RowGone:
        messageBox(GetMessage(kMsgRowGone), Buttons::Ok, Icon::Exclamation);
        return;
    }
}

void frmT_MemoEdit::cmdExit_Click()
{
    reject();
}

void MemoEditShow(QWidget *parent, const QString &database, const QString &table, const QString &field,
                  const QString &whereClause, bool encrypt, const QString &caption)
{
    frmT_MemoEdit memo(parent);
    memo.prpDataBase = database;
    memo.prpTable = table;
    memo.prpField = field;
    memo.prpWhereClause = whereClause;
    memo.prpEncrypt = encrypt;
    if (!caption.isEmpty())
        memo.setWindowTitle(caption);
    memo.exec();
}

}  // namespace varto
