#include "lib/new_data_folder.h"

#include "lib/access_code.h"
#include "lib/light_pictures.h"
#include "lib/model_databases.h"

#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/key.h"
#include "platform/os/installation.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <sys/stat.h>

namespace varto {

namespace {

const QString kPasswordSetting = QString::fromLatin1(platform::db::kPasswordSetting);

// The reference rows give a new data folder the administrators' role, branch and school under
// these keys (rows/COMMON/PersonsRoles.sql, BRANCHES.sql, rows/P001/SCHOOLS.sql).
constexpr int kAdministratorsRole = 3;
constexpr int kFirstBranch = 1;
constexpr int kFirstSchool = 1;
constexpr int kUserNameSize = 50;

// A folder made here is the operators' group's to write (the set-gid bit it inherits, which
// hands the group on to what is made inside, stays); a folder that exists is left as it is.
void makeFolder(const QString &path)
{
    const bool existed = QFileInfo(path).isDir();
    if (!QDir().mkpath(path))
        throw platform::Error(platform::Error::PathNotFound,
                              QStringLiteral("Δεν ήταν δυνατή η δημιουργία του φακέλου: ") + path);
    struct stat st;
    const QByteArray name = QFile::encodeName(path);
    if (!existed && ::stat(name.constData(), &st) == 0)
        ::chmod(name.constData(), 0770 | (st.st_mode & S_ISGID));
}

void addFirstOperator(const QString &commonDb, const FirstOperator &op)
{
    platform::db::Database db = platform::db::Database::open(commonDb);
    db.execute(QStringLiteral("INSERT INTO USERS (USER_CODE, USER_NAME, USER_ROLE, USER_ISADMIN, LAST_BRANCH_ID, "
                              "LAST_SCHOOL_ID) VALUES (?, ?, ?, 1, ?, ?)"),
               {AccessCodeHash(op.accessCode), op.name.trimmed(), kAdministratorsRole, kFirstBranch, kFirstSchool});
}

}  // namespace

QStringList DataFolderDeliveredFolders()
{
    return {QStringLiteral("PICT"), QStringLiteral("REPORTS"), QStringLiteral("SCRAP")};
}

QStringList DataFolderPreparedFolders()
{
    return {QStringLiteral("TEMPLATES"),    QStringLiteral("ACTIONS"),         QStringLiteral("GENF"),
            QStringLiteral("GENF/STFOLD"),  QStringLiteral("GENF/TCFOLD"),     QStringLiteral("INVOICES"),
            QStringLiteral("InvTemplates"), QStringLiteral("PaymentsImports"), QStringLiteral("RefundImports"),
            QStringLiteral("UNDO")};
}

void InstallationSecretsEnsure()
{
    const QString settings = platform::os::installationSettingsPath();
    // Settings that exist but cannot be read are never written over: that would lose them.
    if (platform::os::installationSettingsAccess() == platform::os::SettingsAccess::Unreadable)
        throw platform::db::dbError(platform::db::err::SettingsUnreadable, settings);
    const platform::Error unwritable(platform::Error::PermissionDenied,
                                     QStringLiteral("Δεν ήταν δυνατή η εγγραφή των ρυθμίσεων της εγκατάστασης: ") +
                                         settings);
    if (platform::os::installationSetting(kPasswordSetting).isEmpty()) {
        // A new installation: its password, and its access-code key unless it has one.
        const bool newKey = platform::os::installationSetting(QString::fromLatin1(kAccessCodeKeySetting)).isEmpty();
        // 24 random bytes: nobody ever types this password, the programs read it from the
        // installation settings.
        QByteArray bytes(24, Qt::Uninitialized);
        QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
        const QString password =
            QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        if (!platform::os::setInstallationSetting(kPasswordSetting, password) || (newKey && !AccessCodeKeyCreate()))
            throw unwritable;
        platform::db::resetPassword();
    }
    AccessCodeKey();  // an installation with a password but without its key stops here
}

void NewDataFolderCreate(const QString &folder, const FirstOperator &firstOperator, const QString &modelsFolder)
{
    if (firstOperator.name.trimmed().isEmpty() || firstOperator.name.trimmed().size() > kUserNameSize)
        throw platform::Error(platform::Error::InvalidArgument,
                              QStringLiteral("Το όνομα του χειριστή πρέπει να έχει από 1 έως 50 χαρακτήρες."));
    if (firstOperator.accessCode.trimmed().isEmpty())
        throw platform::Error(platform::Error::InvalidArgument,
                              QStringLiteral("Ο κωδικός πρόσβασης του χειριστή δεν μπορεί να είναι κενός."));
    const QDir dir(folder);
    const QStringList kinds = ModelDatabaseKinds();
    for (const QString &kind : kinds) {
        if (QFileInfo::exists(dir.filePath(ModelDatabasePlace(kind))))
            throw platform::db::dbError(platform::db::err::DatabaseExists, dir.filePath(ModelDatabasePlace(kind)));
    }

    InstallationSecretsEnsure();
    if (!platform::db::hasPassword())
        throw platform::Error(platform::Error::InvalidArgument,
                              QStringLiteral("Η εγκατάσταση δεν έχει κωδικό βάσεων δεδομένων."));

    makeFolder(folder);
    for (const QString &sub : DataFolderDeliveredFolders() + DataFolderPreparedFolders())
        makeFolder(dir.filePath(sub));
    LightPicturesWrite(dir.filePath(QStringLiteral("PICT")));

    QStringList made;
    try {
        for (const QString &kind : kinds) {
            const QString target = dir.filePath(ModelDatabasePlace(kind));
            made << target;
            ModelDatabaseBuild(kind, target, true, modelsFolder);
        }
        addFirstOperator(dir.filePath(ModelDatabasePlace(QStringLiteral("COMMON"))), firstOperator);
    } catch (...) {
        // Half a data folder would be taken for a whole one the next time: nothing of it stays.
        for (const QString &file : made) {
            QFile::remove(file);
            QFile::remove(platform::db::lockFilePath(file));
        }
        throw;
    }
}

}  // namespace varto
