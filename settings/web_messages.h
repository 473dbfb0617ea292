#pragma once
// The maker's web messages: the list page of the maker's web service names the message pages, and
// each operator sees each page until acknowledging it (UsersToWebMessages of the common database).
// The window is frmT_WebMessages.

#include <QString>
#include <QStringList>

namespace varto {

// The list page's address under the service's base address.
QString WebMessagesListUrl(const QString &base);
// The page's address: base, "/m/" and the name percent-encoded.
QString WebMessagePageUrl(const QString &base, const QString &name);
// A listed name that may be asked for: "varto_m_<…>.html" without "/", "\", "?", "#", ".." or
// control characters.
bool WebMessageNameAccepted(const QString &name);
// The page names of the list page's body: its non-blank lines (split at CR LF), as listed, those
// that may be asked for only.
QStringList WebMessageNamesOfBody(const QString &body);

// True when the operator acknowledged the page (a row with Active and Shown).
bool WebMessageAcknowledged(qint32 userId, const QString &name);
// True when the operator has any row for the page (the name trimmed), whatever its flags.
bool WebMessageRowExists(qint32 userId, const QString &name);
// Adds the operator's acknowledgement of the page (the name trimmed) unless a row exists.
void WebMessageAcknowledge(qint32 userId, const QString &name);
// The first of the names that the operator has not acknowledged; -1 when there is none.
int WebMessageFirstUnseen(qint32 userId, const QStringList &names);

}  // namespace varto
