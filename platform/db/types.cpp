/*
 * Translates between FieldType and the type words of a table's schema. declaredType writes one
 * word for a type; fieldTypeOfDeclared reads that word and many synonyms, so a type written here
 * comes back as itself, while a synonym is written again as the word used here: NVARCHAR(40) is
 * read as Text of 40 and written as VARCHAR(40). Both take a missing size from defaultSizeOf,
 * which keeps the two directions in step.
 */
#include "platform/db/types.h"

#include <QHash>
#include <QRegularExpression>

namespace platform::db {

// The switch has no default label, so a compiler can warn when a new FieldType is left out; the
// last return serves numbers outside the enum.
int defaultSizeOf(FieldType type)
{
    switch (type) {
    case FieldType::Boolean:
    case FieldType::Byte: return 1;
    case FieldType::Integer: return 2;
    case FieldType::Long:
    case FieldType::Single: return 4;
    case FieldType::Currency:
    case FieldType::Double:
    case FieldType::Date: return 8;
    case FieldType::Guid: return 16;
    case FieldType::Text: return 255;
    case FieldType::Binary: return 255;
    case FieldType::Memo:
    case FieldType::LongBinary: return 0;
    }
    return 0;
}

QString declaredType(const FieldInfo &f)
{
    // Used by BINARY and VARCHAR alone. A size of 0 or less gives 255 for both, so a FieldInfo
    // made without a size still declares a width.
    const int size = f.size > 0 ? f.size : defaultSizeOf(f.type);
    switch (f.type) {
    case FieldType::Boolean: return QStringLiteral("BOOLEAN");
    case FieldType::Byte: return QStringLiteral("BYTE");
    case FieldType::Integer: return QStringLiteral("SMALLINT");
    // SQLite makes a single-column primary key stand for the row's own id when its type is exactly
    // INTEGER; INT or LONG would lose that.
    case FieldType::Long: return QStringLiteral("INTEGER");
    case FieldType::Currency: return QStringLiteral("CURRENCY");
    case FieldType::Single: return QStringLiteral("SINGLE");
    case FieldType::Double: return QStringLiteral("DOUBLE");
    case FieldType::Date: return QStringLiteral("DATETIME");
    case FieldType::Binary: return QStringLiteral("BINARY(%1)").arg(size);
    case FieldType::Text: return QStringLiteral("VARCHAR(%1)").arg(size);
    case FieldType::LongBinary: return QStringLiteral("BLOB");
    case FieldType::Memo:
        // LONGTEXT rather than MEMO: the engine gives a declared type holding "TEXT" text affinity
        return QStringLiteral("LONGTEXT");
    case FieldType::Guid: return QStringLiteral("GUID");
    }
    return QString();
}

FieldType fieldTypeOfDeclared(const QString &declared, int *size)
{
    // Built once, at the first call. The keys are upper case because the word is upper-cased
    // before the lookup. A new word in declaredType needs an entry here, or it would be read back
    // as Text.
    static const QHash<QString, FieldType> words = {
        {QStringLiteral("BIT"), FieldType::Boolean},       {QStringLiteral("BOOLEAN"), FieldType::Boolean},
        {QStringLiteral("BOOL"), FieldType::Boolean},      {QStringLiteral("YESNO"), FieldType::Boolean},
        {QStringLiteral("LOGICAL"), FieldType::Boolean},   {QStringLiteral("BYTE"), FieldType::Byte},
        {QStringLiteral("TINYINT"), FieldType::Byte},      {QStringLiteral("SMALLINT"), FieldType::Integer},
        {QStringLiteral("SHORT"), FieldType::Integer},     {QStringLiteral("INTEGER"), FieldType::Long},
        {QStringLiteral("INT"), FieldType::Long},          {QStringLiteral("LONG"), FieldType::Long},
        {QStringLiteral("BIGINT"), FieldType::Long},       {QStringLiteral("COUNTER"), FieldType::Long},
        {QStringLiteral("CURRENCY"), FieldType::Currency}, {QStringLiteral("MONEY"), FieldType::Currency},
        {QStringLiteral("SINGLE"), FieldType::Single},     {QStringLiteral("FLOAT4"), FieldType::Single},
        {QStringLiteral("REAL"), FieldType::Double},       {QStringLiteral("DOUBLE"), FieldType::Double},
        {QStringLiteral("FLOAT"), FieldType::Double},      {QStringLiteral("NUMERIC"), FieldType::Double},
        {QStringLiteral("DECIMAL"), FieldType::Double},    {QStringLiteral("NUMBER"), FieldType::Double},
        {QStringLiteral("DATE"), FieldType::Date},         {QStringLiteral("DATETIME"), FieldType::Date},
        {QStringLiteral("TIME"), FieldType::Date},         {QStringLiteral("TIMESTAMP"), FieldType::Date},
        {QStringLiteral("TEXT"), FieldType::Text},         {QStringLiteral("VARCHAR"), FieldType::Text},
        {QStringLiteral("CHAR"), FieldType::Text},         {QStringLiteral("NVARCHAR"), FieldType::Text},
        {QStringLiteral("NCHAR"), FieldType::Text},        {QStringLiteral("CHARACTER"), FieldType::Text},
        {QStringLiteral("STRING"), FieldType::Text},       {QStringLiteral("LONGTEXT"), FieldType::Memo},
        {QStringLiteral("MEMO"), FieldType::Memo},         {QStringLiteral("CLOB"), FieldType::Memo},
        {QStringLiteral("NOTE"), FieldType::Memo},         {QStringLiteral("NTEXT"), FieldType::Memo},
        {QStringLiteral("BINARY"), FieldType::Binary},     {QStringLiteral("VARBINARY"), FieldType::Binary},
        {QStringLiteral("BLOB"), FieldType::LongBinary},   {QStringLiteral("LONGBINARY"), FieldType::LongBinary},
        {QStringLiteral("IMAGE"), FieldType::LongBinary},  {QStringLiteral("OLEOBJECT"), FieldType::LongBinary},
        {QStringLiteral("GUID"), FieldType::Guid},         {QStringLiteral("UNIQUEIDENTIFIER"), FieldType::Guid},
    };
    // Takes the first word and the first number in parentheses: "DECIMAL(10,2)" gives DECIMAL and
    // 10, "DOUBLE PRECISION" gives DOUBLE and no number.
    static const QRegularExpression shape(QStringLiteral("^\\s*([A-Za-z_0-9]+)[^(]*(?:\\(\\s*(\\d+)[^)]*\\))?"));
    const auto m = shape.match(declared);
    // An empty declaration or an unknown word counts as Text.
    const FieldType type = m.hasMatch() ? words.value(m.captured(1).toUpper(), FieldType::Text) : FieldType::Text;
    if (size) {
        // A number too large for an int reads as 0 and so gives the default. For types other than
        // Text and Binary the number is ignored: DECIMAL(10,2) reports 8.
        const int given = m.hasMatch() && !m.captured(2).isEmpty() ? m.captured(2).toInt() : 0;
        const bool sized = type == FieldType::Text || type == FieldType::Binary;
        *size = sized && given > 0 ? given : defaultSizeOf(type);
    }
    return type;
}

}  // namespace platform::db
