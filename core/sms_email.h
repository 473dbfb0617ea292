#pragma once
// Hand-offs to the maker's messaging programs: the operator's SMS queue (table SMS of the common
// database, read by the SMS window and the SMS sender) and the e-mail package about one student,
// which the e-mail program Mailora in the data folder's "Mailora" folder sends.

#include <QString>
#include <memory>

namespace varto {

// Puts a recipient into the current operator's SMS queue. Phone and name are trimmed of blanks
// (written back) and stored as typed, "+" and apostrophes included. False, and nothing written,
// when the phone (not empty) is already in the operator's queue; another operator has a queue of
// their own.
bool SMSQueueAdd(QString &phone, QString &name, const QString &role, const QString &query);

// Queues many recipients on one connection of the common database, by the rule of SMSQueueAdd
// (for the current operator and branch at its making). The rows are committed in batches, at
// commit() and at its end, so a long run neither opens the database per row nor keeps the write
// lock for long; whatever was added before a stop is kept.
class SmsQueueWriter {
public:
    SmsQueueWriter();
    ~SmsQueueWriter();
    SmsQueueWriter(const SmsQueueWriter &) = delete;
    SmsQueueWriter &operator=(const SmsQueueWriter &) = delete;
    bool add(QString &phone, QString &name, const QString &role, const QString &query);
    void commit();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// Appends "label:<tab>value" to the package file (every "#" of the value written "-"); a path
// other than "" becomes the package file of the following calls (EmailPackageFilePath). False
// when the line could not be written.
bool EmailPackageLine(const QString &label, const QString &value, const QString &packageFilePath = QString());

// Makes the e-mail package about the student (000001.veml, after every earlier package of the
// folder is deleted) and starts Mailora with one argument: the subject, "#", the recipient, "#"
// and the package's text. The queries of SQLDebts.txt and SQLGroups.txt (one SELECT each, "@AGM@"
// standing for the student number) run on a read-only connection of the branch database. A
// missing text file, an unknown student, a query that fails or is not one SELECT, a package that
// cannot be written, or one too long for a program argument is reported and nothing is sent.
void EmailPackageSend(qint32 agm);

// The longest argument that the system hands to a program, in bytes (UTF-8) without its end.
inline constexpr int kMaxProgramArgumentBytes = 131071;

}  // namespace varto
