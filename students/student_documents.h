#pragma once
// The documents a student owes the school (M_DOCUMENTS), each of a document type (AS_Documents)
// and valid until its expiry date, and the list of the types. A document is added once and
// afterwards only marked deleted; a type is removed for good, and only while no undeleted document
// refers to it. Widget-free: the card's documents tab and frmS_DocumentsAdd call these.

#include "platform/base/variant.h"

#include <QDate>
#include <QList>
#include <QString>

namespace varto {

using platform::Variant;

inline constexpr long kMsgDocumentNotSaved = 1185;  // /&0/ the reason; the dialog keeps its entries
inline constexpr long kMsgDocumentTypeNotSaved = 1186;  // /&0/ the reason
inline constexpr int kDocumentCommentsMax = 250;
inline constexpr int kDocumentTypeDescriptionMax = 250;

// The months that a new document's expiry date lies ahead by default: the whole number of the
// setting's value (DocumentsDateDefaultAfterMonths); 0 when it is missing or no number.
int DocumentsMonthsAhead(const Variant &setting);
// Today (the program's clock) plus that many calendar months of the setting.
QDate DocumentExpiryDefault();

struct DocumentType {
    qint64 id = 0;
    QString name;
    QString description;
};
// The types of the branch in the order they were made.
QList<DocumentType> DocumentTypesList();
// A new type of that name (a name equal to another's is accepted); 0 and nothing made for an
// empty name.
qint64 DocumentTypeCreate(const QString &name);
// Renames the type. An empty name changes nothing (true). False when the row is locked by another
// operator (the caller tells it); an unknown type raises.
bool DocumentTypeRename(qint64 id, const QString &name);
void DocumentTypeDescriptionSet(qint64 id, const QString &description);
// The undeleted documents that refer to the type.
int DocumentTypeUseCount(qint64 id);
enum class TypeDeleteResult { Deleted, InUse, Locked };
TypeDeleteResult DocumentTypeDelete(qint64 id);

// A document to add to the current student's file.
struct StudentDocumentEntry {
    qint64 typeId = 0;
    QString typeName;  // for the user action
    Variant agm;
    QDate expires;
    QString comments;
};
// Writes the document (branch, school and operator of the working state, now as its time) and,
// once it is stored, logs "Document Added <type> AGM:<agm>". Returns the new row's ID; raises
// platform::Error when the write fails, leaving nothing written and nothing logged.
qint64 StudentDocumentAdd(const StudentDocumentEntry &entry);
// Marks the document deleted with the time of deletion and logs "Document Deleted ". False when
// the row is locked elsewhere (the lock refusal has been shown) or no longer exists.
bool StudentDocumentDelete(qint64 id);

}  // namespace varto
