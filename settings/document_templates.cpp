/*
 * Lists the document types whose templates can be edited, converts template text between its
 * editor, file and print forms, and writes it to disk. Text travels from the file through
 * TemplateTextForEditor, then back through TemplateTextForFile to TemplateFileWrite, which checks
 * and encodes it. The functions share no state.
 */
#include "settings/document_templates.h"

#include "lib/db_access.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/os/codepage.h"

#include <QSaveFile>

namespace varto {

using platform::Variant;
namespace os = platform::os;

namespace {

constexpr QChar kMiddleDot(0x00B7);

}  // namespace

QString TemplateRulerText()
{
    return QStringLiteral("----+---1|0---+---2|0---+---3|0---+---4|0---+---5|0---+---6|0----+---7|0"
                          "----+---8|0---+---9|0---+---1|00--+---1|10--+---1|20--+---1|30---+----|");
}

QStringList TemplateTypeLines(const QString &branchDbPath, qint32 schoolId)
{
    // Both kinds of row (the school's and the shared ones) must be active and have a code and a
    // file: an inactive or file-less type has no template to edit.
    platform::db::Database db = OpenDB(branchDbPath, false, true);
    platform::db::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT InvoiceCode, Description FROM MDInvoiseTypes WHERE InvoiceTextFileName <> '' "
                       "AND InvoiceCode <> '' AND Active AND (SchoolID = 0 OR SchoolID = ?) ORDER BY InvoiceTypeID"),
        platform::db::RecordsetType::Snapshot, {Variant(schoolId)});
    QStringList lines;
    for (; !rs.eof(); rs.moveNext())
        lines.append(rs.value(QStringLiteral("InvoiceCode")).toString() + QStringLiteral(", ") +
                     rs.value(QStringLiteral("Description")).toString());
    return lines;
}

QString TemplateLineCode(const QString &line)
{
    // For "A1, Receipt, copy" this gives "A1", and a line without a comma comes back whole,
    // trimmed.
    return line.section(QLatin1Char(','), 0, 0).trimmed();
}

QString TemplateLineDescription(const QString &line)
{
    // The space that TemplateTypeLines puts after the comma stays: "A1, Receipt, copy" gives "
    // Receipt", and a further comma in the description cuts it short.
    return line.section(QLatin1Char(','), 1, 1);
}

QString TemplateTextForEditor(const QString &fileText)
{
    QString text = fileText;
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString TemplateTextForFile(const QString &editorText)
{
    QString text = editorText;
    // The text must hold bare line feeds, since one already preceded by CR would get a second CR.
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

QString TemplateTextAsPrinted(const QString &editorText)
{
    return TemplateTextForFile(editorText).replace(QLatin1Char(' '), kMiddleDot);
}

std::optional<QChar> TemplateCharacterNotHeld(const QString &text)
{
    for (QChar c : text)
        if (os::codeOfChar(c) < 0)
            return c;
    return std::nullopt;
}

TemplateWrite TemplateFileWrite(const QString &path, const QString &fileText)
{
    // The check precedes the encoding because toCodePage gives no sign of a replaced character.
    if (TemplateCharacterNotHeld(fileText))
        return TemplateWrite::CharacterNotHeld;
    const QByteArray bytes = os::toCodePage(fileText, os::CodePage::Windows1253);
    QSaveFile file(path);
    // The order matters: commit() runs only after a complete write, and returning without it
    // discards the new file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return TemplateWrite::Failed;
    return TemplateWrite::Written;
}

}  // namespace varto
