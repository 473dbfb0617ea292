#pragma once
// The operator's SMS folder (table SMS of the common database) and its hand-off to the SMS sender
// program: the list file, where the sender's list folder and program are, the phone written back
// to the recipient's card, and the adding of whole groups. The window is frmT_SMSFolder.
//
// The sender's fixed Windows places ("C:\Kelsoria\Parlino\…") are read under the file-system root,
// each name in any letter case.

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace varto {

struct SmsRecipient {
    QString phone;
    QString name;
};

// The list file's bytes: the message with every CR LF as "§", then "phone, name" for each
// recipient whose phone is not blank, in the order given; Windows-1253, CR LF after every line.
// `progress(done, total)` follows the rows.
QByteArray SmsListFileBytes(const QString &message, const QList<SmsRecipient> &recipients,
                            const std::function<void(int, int)> &progress = {});
// The operator's recipients of every branch, by name.
QList<SmsRecipient> SmsRecipientsRead(qint32 userId);

// The first existing one of: <root>/Kelsoria/Parlino/DB/ToSendLists, the setting SMSListSendPath,
// the sender's registry record's folder + "/DB/ToSendLists", the common application-data folder +
// "Kelsoria/Parlino/DB/ToSendLists"; "" when none is.
QString SmsListFolderFind();
// The first existing file of: <root>/Kelsoria/Parlino/dParlino, the registry record's folder and
// program name, the setting ParlinoProgram (an absolute path only); "" when none is.
QString SmsProgramFind();
// The folder that stands for the Windows drive C: of the fixed places ("/" unless a test sets
// another); returns the previous one.
QString SetSmsFixedRoot(const QString &root);

// What a send came to.
enum class SmsSendOutcome {
    EmptyMessage,  // nothing stored
    Started,       // the list is in the list folder and the sender was started with it
    NoRecipients,  // the message was stored; no list was made
    NoListFolder,  // the message was stored; no list was made, nothing started
    WriteFailed,   // the message was stored; the list could not be written or copied
    NoProgram,     // the list is in the list folder; no sender program was found
};
struct SmsSendResult {
    SmsSendOutcome outcome = SmsSendOutcome::EmptyMessage;
    qint64 messageId = 0;  // the Messages row
    QString listFile;      // the list file in the list folder
    QString program;
};
// Stores the message (Messages, user action "SMS message sent"), writes the list file into SCRAP
// (VartoSMS######.TXT), copies it into the sender's list folder and starts the sender with the
// copy's full path as its one argument. `progress(done, total)` follows the writing of the rows.
// The outcomes other than Started and EmptyMessage are the caller's to tell.
SmsSendResult SmsSend(const QString &message, const std::function<void(int, int)> &progress = {});

// The phone field of a card that a recipient's Query names: only the three statements that the
// system writes ("SELECT ADV_SMSPHONE FROM M_MASTER WHERE ID=<n>", "SELECT ADVSMSPHONE FROM
// K_MASTER WHERE TEACH_CODE=<n>", "SELECT PH_MOB FROM COOPERATORS WHERE ID=<n>"); nullopt for
// any other text, which is never run.
struct SmsPhoneSource {
    QString table;
    QString field;
    QString keyField;
    qint64 key = 0;
};
std::optional<SmsPhoneSource> SmsPhoneSourceOf(const QString &query);
// Writes the phone into the card that the Query names, in the branch database of the branch the
// row was queued in, in one short transaction. "" when it was written or when the row names no
// card (another text, no such branch or card); else the reason it was not written (the card's
// database busy or not found).
QString SmsPhoneWriteBack(qint32 branchId, const QString &query, const QString &phone);

// The groups that can be added to the folder: 0 all teachers, 1 the active teachers, 2 all
// partners, 3 all students (deleted ones left out).
// Queues every row of the group from the current branch through the queueing rule; after each row
// `stop()` may end the run (the rows queued so far stay). Returns the title of the group
// ("Όλοι οι Μαθητές" …).
QString RecipientsAddAll(int item, const std::function<bool()> &stop = {});

}  // namespace varto
