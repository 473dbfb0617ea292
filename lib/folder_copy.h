#pragma once
// Copies a folder's content, sub-folders included, into another folder, as the back-up programs
// copy a data or program folder: databases (".MDB") through the engine's online back-up (one
// moment of the file, keyed as the original, while main programs go on writing), other files as
// they are, each replacing a file of that name whole. The open-lock sidecars (".ldb"), rollback
// journals and the registry of running main programs (".instances") are not copied, nor are
// linked folders and the folders named to be skipped (a target inside the source).

#include "platform/base/error.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace varto {

// The run time's "path/file access error": what the file system object raised for a copy, a
// folder or a removal that the file system refused.
inline constexpr int kFileAccessError = 75;
platform::Error FileAccessError(const QString &what, const QString &path, const QString &reason);

class FolderCopier {
public:
    // A note for a ".MDB" file that the engine cannot read as a database (copied as a plain file).
    using PlainCopyNote = std::function<void(const QString &path)>;
    explicit FolderCopier(QStringList skipFolders = {}, PlainCopyNote plainCopyNote = {});

    // Copies the content of `from` into the existing folder `to`, making its sub-folders (an
    // existing one is written into). Raises platform::Error at the first failure.
    void copy(const QString &from, const QString &to);
    // False when a copied file differs from its source as it was when copied.
    bool whole() const { return whole_; }

private:
    void copyFile(const QString &source, const QString &target);

    QStringList skip_;
    PlainCopyNote note_;
    bool whole_ = true;
};

}  // namespace varto
