/*
 * Keeps the current user's list of SMS recipients and sends one message to them. The first show
 * event loads the recipients into an editable grid and puts the newest earlier message into the
 * text box; after that everything starts from the lblMenu items, whose index picks the action in
 * lblMenu_Click. Actions that change the list work on the SMS table directly and then call
 * RecipientsRefresh, which reads the rows again and brings the count and the visible items into
 * line. Edits in the grid go the other way: the model saves the cell, then phoneEdited passes a
 * changed phone on to the record it came from.
 */
#include "settings/frmT_SMSFolder.h"

#include "core/form_positions.h"
#include "core/message_tip.h"
#include "core/messages_counters.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/form_helpers.h"
#include "lib/numbers_dates.h"
#include "lib/text_utils.h"
#include "lib/windows_processes.h"
#include "lists/lists.h"
#include "platform/base/error.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/prepared_query.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/handlers.h"
#include "platform/ui/prompts.h"
#include "settings/sms_folder.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

namespace varto {

using namespace platform::ui;
using platform::Variant;
using platform::db::DataSource;
using platform::db::DataTableModel;

namespace {

constexpr char kEmptyMessage[] = "Το μήνυμα δεν μπορεί να είναι κενό";
constexpr char kStopQuestion[] = "Να διακόψω τη διαδικασία;";
constexpr long kMsgNoListFolder = 1652;
constexpr long kMsgNoSender = 1653;
constexpr long kMsgListNotWritten = 1654;
constexpr long kMsgPhoneNotWrittenBack = 1655;

// The recipients' grid: the phone, name and role are edited in place, each edit stored at once;
// the keys and the card's Query stay as the system wrote them.
class RecipientsModel final : public DataTableModel {
public:
    using Edited = std::function<void(int row, const QString &before)>;
    // The callback gets the row and the trimmed phone that stood there before; it runs after a
    // phone cell has been saved, so the source already holds the new value.
    RecipientsModel(DataSource *source, QObject *parent, Edited edited)
        : DataTableModel(source, parent), edited_(std::move(edited))
    {
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = DataTableModel::flags(index);
        // The field is looked up by name and not by column number, so a change in the order of the
        // SELECT cannot open the keys for editing.
        const QString field = source()->fields().value(index.column()).name;
        if (field.compare(QLatin1String("PhoneNumber"), Qt::CaseInsensitive) != 0 &&
            field.compare(QLatin1String("Name"), Qt::CaseInsensitive) != 0 &&
            field.compare(QLatin1String("Role"), Qt::CaseInsensitive) != 0)
            f &= ~Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // A call to setData need not come from the grid's editor, so the rule of flags() is
        // enforced here too.
        if (!(flags(index) & Qt::ItemIsEditable))
            return false;
        // Must be read before the base class writes the cell; afterwards the old phone is gone and
        // phoneEdited could not tell whether it changed.
        const QString before = NullToDefault(source()->value(index.row(), index.column())).toString().trimmed();
        if (!DataTableModel::setData(index, value, role))
            return false;
        try {
            // Saving at once means no edit is left pending when the rows are read again or the
            // folder closes.
            source()->save();
        } catch (const platform::Error &e) {
            // The folder's row is held by another station: the cell goes back, nothing is written.
            source()->revert();
            messageBox(e.description(), Buttons::Ok, Icon::Exclamation);
            return false;
        }
        if (source()->fields().value(index.column()).name.compare(QLatin1String("PhoneNumber"), Qt::CaseInsensitive) == 0)
            edited_(index.row(), before);
        return true;
    }

private:
    Edited edited_;
};

}  // namespace

frmT_SMSFolder::frmT_SMSFolder(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    FormBuilder b(this, "frmT_SMSFolder", QStringLiteral("Χαρτοφύλακας SMS"), 11400, 7200);
    lblSMS = b.add<QLabel>("lblSMS", QStringLiteral("Μήνυμα SMS"), {120, 120, 4200, 285});
    txtSMS = b.add<QPlainTextEdit>("txtSMS", QString(), {120, 420, 4200, 2160});
    txtSMS->setTabChangesFocus(true);
    lblSMS->setBuddy(txtSMS);

    fraAdd = b.add<QGroupBox>("fraAdd", QStringLiteral("Πρόσθεσε επίσης"), {120, 2760, 4200, 2520});
    static const char *const captions[] = {"Όλους τους καθηγητές",       "Όλους τους ενεργούς καθηγητές",
                                           "Όλους τους συνεργάτες",      "Όλους τους μαθητές",
                                           "Μαθητές με κριτήρια",        "Καθάρισε το χαρτοφύλακα",
                                           "Στείλε το μήνυμα",           "Έξοδος από το χαρτοφύλακα",
                                           "Καθάρισε όλα τα κενά τηλέφωνα"};
    const QRect places[] = {{120, 300, 3960, 375},  {120, 720, 3960, 375},  {120, 1140, 3960, 375},
                            {120, 1560, 3960, 375}, {120, 1980, 3960, 375}, {120, 5400, 4200, 375},
                            {120, 6240, 4200, 375}, {120, 6660, 4200, 375}, {120, 5820, 4200, 375}};
    // The index is also the action number in lblMenu_Click. Items 0 to 4 lie inside fraAdd, so
    // their places count from the group box; 5 to 8 lie on the form, with 8 placed between 5 and
    // 6.
    for (int i = 0; i < 9; ++i) {
        auto *item = b.add<QPushButton>("lblMenu", i, QString::fromUtf8(captions[i]), places[i], i < 5 ? fraAdd : nullptr);
        item->setFlat(true);
        item->setCursor(Qt::PointingHandCursor);
        // Otherwise Enter elsewhere in the dialog could press one of these items, and among them
        // are the ones that clear the folder and send.
        item->setAutoDefault(false);
        item->setStyleSheet(QStringLiteral("QPushButton { text-align: left; color: #00007f; }"
                                           "QPushButton:focus { text-decoration: underline; }"));
        lblMenu.append(item);
    }
    lblRecipients = b.add<QLabel>("lblRecipients", QStringLiteral("Παραλήπτες"), {4500, 120, 3000, 285});
    lblCount = b.add<QLabel>("lblCount", QString(), {7560, 120, 3720, 285});
    lblCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBGrid = b.add<QTableView>("DBGrid", QString(), {4500, 420, 6780, 6240});
    lblRecipients->setBuddy(DBGrid);
    PB = b.add<QProgressBar>("PB", QString(), {4500, 6720, 6780, 300});
    PB->setVisible(false);

    Data1 = new DataSource(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    DataMessages = new DataSource(this);
    DataMessages->setObjectName(QStringLiteral("DataMessages"));
    DataMessages->setReadOnly(true);

    setTabOrder(txtSMS, DBGrid);
    QWidget *last = DBGrid;
    for (int i : {0, 1, 2, 3, 4, 8, 5, 6, 7}) {
        setTabOrder(last, lblMenu[i]);
        last = lblMenu[i];
    }
    for (int i = 0; i < lblMenu.size(); ++i)
        connectHandler(lblMenu[i], &QPushButton::clicked, this, "lblMenu_Click", [this, i] { lblMenu_Click(i); });
}

// Covers a folder destroyed without passing through done(); after a normal close the unloaded_
// flag makes this call do nothing.
frmT_SMSFolder::~frmT_SMSFolder()
{
    Form_Unload();
}

void frmT_SMSFolder::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (loaded_)
        return;
    // Set first, so that a show event arriving while the load runs does not start a second one.
    // Form_Load has to come before Form_Activate, which reads the DataMessages rows fetched there.
    loaded_ = true;
    runHandler(this, "Form_Load", [this] { Form_Load(); });
    runHandler(this, "Form_Activate", [this] { Form_Activate(); });
}

void frmT_SMSFolder::Form_Load()
{
    FormPositionKeep(this, false);
    const WorkingState &s = State();
    FormDataControlsBind(this, s.CommonDBPath, true);
    // The headings and column widths below go by position in this list: column 3 is PhoneNumber,
    // headed "Τηλέφωνο SMS" and 130 wide. BranchID and Query must stay in it because phoneEdited
    // reads them from the row.
    Data1->setRecordSource(QStringLiteral("SELECT ID, UserID, BranchID, PhoneNumber, Name, Role, Query FROM SMS "
                                          "WHERE UserID = ? ORDER BY Name"));
    Data1->setParameters({Variant(s.CurrentUserID)});
    // Newest first, with ID deciding between equal timestamps, because Form_Activate takes row 0
    // as the latest message.
    DataMessages->setRecordSource(QStringLiteral("SELECT * FROM Messages WHERE UserID = ? ORDER BY TIMESTAMP DESC, ID DESC"));
    DataMessages->setParameters({Variant(s.CurrentUserID)});
    Data1->refresh();
    DataMessages->refresh();
    // The lambda holds this form; the model is the form's child and so does not outlive it.
    model_ = new RecipientsModel(Data1, this, [this](int row, const QString &before) { phoneEdited(row, before); });
    static const char *const headings[] = {"ID", "UserID", "BranchID", "Τηλέφωνο SMS", "Όνομα", "Ιδιότητα", "Query"};
    for (int c = 0; c < 7; ++c)
        model_->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(headings[c]));
    DBGrid->setModel(model_);
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    DBGrid->horizontalHeader()->setStretchLastSection(true);
    for (int c : {0, 1, 2})
        DBGrid->setColumnWidth(c, 50);
    DBGrid->setColumnWidth(3, 130);
    DBGrid->setColumnWidth(4, 200);
    recipientsShown();
}

void frmT_SMSFolder::Form_Activate()
{
    if (activated_)
        return;
    activated_ = true;
    // The newest message sent before, to send again or to change.
    if (DataMessages->rowCount() > 0)
        txtSMS->setPlainText(NullToDefault(DataMessages->value(0, QStringLiteral("message"))).toString());
    txtSMS->setFocus();
}

void frmT_SMSFolder::Form_Unload()
{
    // Both done() and the destructor come here. The position is kept once, and not at all for a
    // folder that was never shown and so never loaded.
    if (unloaded_ || !loaded_)
        return;
    unloaded_ = true;
    FormPositionKeep(this, true);
}

void frmT_SMSFolder::done(int result)
{
    closing_ = true;
    // QDialog sends both accept() and reject() through done(), so this one place serves each way
    // of closing, while the window still stands where the operator left it.
    runHandler(this, "Form_Unload", [this] { Form_Unload(); });
    QDialog::done(result);
}

void frmT_SMSFolder::keyPressEvent(QKeyEvent *event)
{
    // No close box and no Escape: the folder closes through its exit item only.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmT_SMSFolder::RecipientsRefresh()
{
    Data1->refresh();
    recipientsShown();
}

// The count and the items that need recipients change only when the rows are read again, so they
// follow each re-read, not each move of the grid's cursor (which would ask the database every time).
void frmT_SMSFolder::recipientsShown()
{
    platform::db::Database db = OpenDB(State().CommonDBPath, false, true);
    platform::db::PreparedQuery count(db, QStringLiteral("SELECT COUNT(*) FROM SMS WHERE UserID = ?"));
    const QList<QList<Variant>> rows = count.rows({Variant(State().CurrentUserID)});
    const qint64 n = rows.isEmpty() ? 0 : rows.first().value(0).toInt();
    // Clearing, sending and removing empty phones make sense only with recipients: at a count of 0
    // just items 0 to 4 and the exit, 7, stay visible.
    for (int i : {5, 6, 8})
        lblMenu[i]->setVisible(n > 0);
    lblCount->setText(QString::number(n));
}

void frmT_SMSFolder::lblMenu_Click(int index)
{
    switch (index) {
    case 0:
    case 1:
    case 2:
    case 3: addAll(index); break;
    case 4: {
        QDialog *lists = StudentListsFormCreate(this);
        StudentListsOutputChoose(lists, 5);
        // exec() does not delete the dialog, and as a child it would otherwise live until the
        // folder goes. The recipients are read again whatever the result, since the answer of
        // exec() is not looked at.
        lists->exec();
        delete lists;
        RecipientsRefresh();
        break;
    }
    case 5: clearFolder(false); break;
    case 6: SmsSend(); break;
    case 7: accept(); break;
    case 8: clearFolder(true); break;
    default: break;
    }
}

void frmT_SMSFolder::addAll(int item)
{
    // MousePointerSet hands back the pointer that was in force, and it is put back once the list
    // has been read again.
    const int pointer = MousePointerSet(11);
    // The index of the clicked item goes on unchanged as the group to add. The callback lets the
    // operator break off with a confirmed Esc; the refresh that follows shows whatever is in the
    // table by then.
    const QString title = RecipientsAddAll(item, [] { return EscPressedConfirm(QString::fromUtf8(kStopQuestion)); });
    RecipientsRefresh();
    MousePointerSet(pointer);
    MessageTipShow(QStringLiteral("Προστέθηκαν ") + title);
}

void frmT_SMSFolder::clearFolder(bool emptyPhonesOnly)
{
    // The messages come in pairs, the question and the one after it: 232 with 233 for empty
    // phones, 230 with 231 for the whole folder.
    const long question = emptyPhonesOnly ? 232 : 230;
    if (messageBox(GetMessage(question), Buttons::YesNo, Icon::Question, GetMessage(question + 1), 2) !=
        Answer::Yes)
        return;
    // Both statements are limited to the current user, because the table in the common database
    // holds the recipients of other users too.
    DbExecute(emptyPhonesOnly ? QStringLiteral("DELETE FROM SMS WHERE PhoneNumber = '' AND UserID = ?")
                              : QStringLiteral("DELETE FROM SMS WHERE UserID = ?"),
              State().CommonDBPath, {Variant(State().CurrentUserID)});
    RecipientsRefresh();
}

void frmT_SMSFolder::SmsSend()
{
    // The box gives bare line feeds; the message goes out with CR LF, so a text of two lines is
    // one character longer than in the box.
    const QString message = txtSMS->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (message.isEmpty()) {
        messageBox(QString::fromUtf8(kEmptyMessage), Buttons::Ok, Icon::None);
        return;
    }
    const int pointer = MousePointerSet(11);
    // The progress callback lets events through while the send is running; the disabled form keeps
    // a second send or a clearing from starting in the middle of it.
    setEnabled(false);
    const auto progress = [this](int done, int total) {
        // The first report sets the range and shows the bar; later ones only move it, so a total
        // that changed on the way would not be taken up. A send that reports nothing leaves the
        // bar hidden.
        if (!PB->isVisible()) {
            PB->setMaximum(total);
            PB->setVisible(true);
        }
        PB->setValue(done);
        // Lets the bar repaint during the send, with keyboard and mouse input held back.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // The qualifier is needed: inside the class, plain SmsSend means this method, which takes no
    // arguments.
    const SmsSendResult r = varto::SmsSend(message, progress);
    if (PB->isVisible()) {
        // Leaves the bar at its last value for a second, so that a short send can be seen at all.
        WaitSeconds(1);
        PB->setVisible(false);
    }
    setEnabled(true);
    MousePointerSet(pointer);
    DataMessages->refresh();
    // Only these three outcomes are reported; any other ends without a message. For the last two
    // the text names the list file concerned.
    switch (r.outcome) {
    case SmsSendOutcome::NoListFolder:
        messageBox(GetMessage(kMsgNoListFolder), Buttons::Ok, Icon::Exclamation);
        break;
    case SmsSendOutcome::WriteFailed:
        messageBox(GetMessage(kMsgListNotWritten, {Variant(r.listFile)}), Buttons::Ok, Icon::Exclamation);
        break;
    case SmsSendOutcome::NoProgram:
        messageBox(GetMessage(kMsgNoSender, {Variant(r.listFile)}), Buttons::Ok, Icon::Exclamation);
        break;
    default: break;
    }
}

void frmT_SMSFolder::phoneEdited(int row, const QString &before)
{
    const QString phone = NullToDefault(Data1->value(row, QStringLiteral("PhoneNumber"))).toString().trimmed();
    // Both sides are trimmed, so adding blanks around "6900" counts as no change and nothing is
    // passed on.
    if (phone == before)
        return;
    // The row's own BranchID and Query say where the phone came from. An empty answer means
    // success; otherwise it is the reason shown to the operator, and the recipient's row keeps the
    // new phone, which the model has saved already.
    const QString reason =
        SmsPhoneWriteBack(Data1->value(row, QStringLiteral("BranchID")).toInt(),
                          NullToDefault(Data1->value(row, QStringLiteral("Query"))).toString(), phone);
    if (!reason.isEmpty())
        messageBox(GetMessage(kMsgPhoneNotWrittenBack, {Variant(reason)}), Buttons::Ok, Icon::Exclamation);
}

// The folder belongs to the parent; without a parent the caller has to delete it.
QDialog *SmsFolderFormCreate(QWidget *parent)
{
    return new frmT_SMSFolder(parent);
}

}  // namespace varto
