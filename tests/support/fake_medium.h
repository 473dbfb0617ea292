#pragma once
// An update medium as the set-up program finds it beside itself:
//   - Operations.txt (four lines, Windows Greek, CR LF);
//   - UPDFILES: the new main program "Varto2000", the model "Cmodel.MDB" of the build (its data
//     version set by the test), and the folders REPORTS, PICT, TEMPLATES, ComputerInfo and
//     InvTemplates with a file each;
//   - MyData with the e-invoice sender "Parvolo" and its "Parvolo.exe.config" (holding the
//     placeholder @MDBDBPATH@);
//   - ACTIONS with the add-on folder Glimbo, ADDULO and GRADMEND with their programs.

#include <QString>
#include <QStringList>

namespace testsupport {

class FakeMedium {
public:
    // Builds the medium in `folder` with the model's data version `newVersion`.
    explicit FakeMedium(const QString &folder, const QString &newVersion = QStringLiteral("21.6"));

    QString folder;

    // A path of the medium ("UPDFILES/REPORTS").
    QString path(const QString &relative) const;
    // Writes a file of the medium (folders made as needed); its path.
    QString write(const QString &relative, const QByteArray &bytes) const;
    // Rewrites Operations.txt with these lines.
    void setOptions(const QStringList &lines) const;
    void setNewVersion(const QString &version) const;

    static QStringList defaultOptions();
};

}  // namespace testsupport
