/*
 * Builds a student's certificate as an RTF file by filling the placeholder words of a template,
 * then starts a word processor on it. CertificateCreate drives the work: it checks the rows and
 * the program, reads the template, has the history and lesson texts made, rejoins and fills the
 * placeholders and writes a numbered file. Both texts run through rowsRead, which hands each
 * database row to CertificateLine, where the fields are placed on columns, wrapped and then
 * escaped. Paths and the current school come from State(). CertificateEditorInitial stands apart
 * and picks the program to offer.
 */
#include "exams/certificate.h"

#include "core/lookups.h"
#include "core/messages_counters.h"
#include "core/settings.h"
#include "core/text_log.h"
#include "core/working_state.h"
#include "lib/amount_words.h"
#include "lib/db_access.h"
#include "lib/files.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/office/rtf_writer.h"
#include "platform/os/launcher.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace varto {

using platform::db::Database;
using platform::db::RecordsetType;
using platform::office::rtfEscapedText;

namespace {

// Numbers that GetMessage looks up. Message 72 is data and not a notice: it holds the comma list
// of words that CertificateCreate passes to CertificatePlaceholdersRejoin.
constexpr long kMsgHistoryHeading = 71;
constexpr long kMsgPlaceholderWords = 72;
constexpr long kMsgGeneralHeading = 75;
constexpr long kMsgNoStudentOrEnrolment = 1139;
constexpr long kMsgTemplateUnreadable = 1140;
constexpr long kMsgNoFreeName = 1141;
constexpr long kMsgNotWritten = 1142;
constexpr long kMsgEditorNotStarted = 1143;
constexpr long kMsgEditorUnusable = 1144;

const QString &separator()
{
    static const QString s = QString::fromLatin1(kCertificateSeparator);
    return s;
}

QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

QString textOf(const Variant &v)
{
    return NullToDefault(v).toString();
}

// The plain line of the fields at their columns, trailing blanks removed.
QString lineLaidOut(const QList<QPair<long, QString>> &fields)
{
    // Starting from a full line of blanks lets a field go to its column even when the fields
    // before it are short or empty. A long last field may push the line past 89 characters;
    // lineWrapped handles that.
    QString line = blanks(kCertificateLineWidth);
    for (auto [position, text] : fields)
        line = TextInsertAt(line, text, position, 0);
    // Fields padded by CertificateFitted end in blanks, which would otherwise count towards the
    // width in lineWrapped. A line of nothing but blanks becomes "".
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1) == QLatin1Char(' '))
        --end;
    return line.left(end);
}

// The line cut into pieces of at most 89 characters, each after the first starting with 62 blanks.
QStringList lineWrapped(QString line)
{
    QStringList pieces;
    while (line.size() > kCertificateLineWidth) {
        qsizetype blank = -1;
        // The search must not go below index 62. A cut at index 61 would remove 62 characters and
        // put 62 blanks back, so the line would never get shorter and the loop would not end.
        for (qsizetype i = kCertificateLineWidth - 1; i >= kCertificateIndent; --i)
            if (line.at(i) == QLatin1Char(' ')) {
                blank = i;
                break;
            }
        if (blank >= 0) {
            // The blank at the cut is dropped. With 100 characters and the last blank at index 80,
            // the piece has 80 characters and the rest 62 + 19 = 81, which fits.
            pieces.append(line.left(blank));
            line = blanks(kCertificateIndent) + line.mid(blank + 1);
        } else {
            // A hard cut inside a long word loses no character: 100 characters give a piece of 88
            // and a rest of 62 + 12 = 74.
            pieces.append(line.left(kCertificateLineWidth - 1));
            line = blanks(kCertificateIndent) + line.mid(kCertificateLineWidth - 1);
        }
    }
    pieces.append(line);
    return pieces;
}

// The separator goes in front of each line, so the result can be appended directly to a heading or
// to earlier lines. It is added unescaped, since its backslash has to stay an RTF mark.
QString paragraphs(const QStringList &plainLines)
{
    QString out;
    for (const QString &l : plainLines)
        out += separator() + rtfEscapedText(l);
    return out;
}

// Both branches give five characters, provided the letter is a single one: 57 with "α" gives "α57
// ". Two numbers and the blank between them therefore fill columns 22 to 32 of the registration
// line.
QString registerNumber(const Variant &value, const char *letter)
{
    if (NullToDefault(value).toDouble() > 0)
        return QString::fromUtf8(letter) + CertificateFitted(value.toString(), 4);
    return blanks(5);
}

QString className(const Variant &code)
{
    return CertificateFitted(ClassNameGet(textOf(code)), 12);
}

QString heading(long message)
{
    return rtfEscapedText(GetMessage(message)) + separator() + QString(kCertificateLineWidth, QLatin1Char('-'));
}

// Calls `each` once per row, in the order of the stored query. The recordset is still open during
// the call, and CertificateLine may open the database again from there through M_GetMO.
template<typename Each> void rowsRead(long storedSql, const Variant &parameter, Each each)
{
    const BoundSql q = GetSQL(storedSql, {parameter});
    Database db = OpenDB(State().BranchDBPath, false, true);
    auto rs = db.openRecordset(q.sql, RecordsetType::Snapshot, q.params);
    for (; !rs.eof(); rs.moveNext()) {
        CertificateRow row;
        // The keys are the column names as the query returns them, and QMap compares them
        // case-sensitively. A name asked for in another spelling gives a default Variant and no
        // error.
        for (int i = 0; i < rs.fieldCount(); ++i)
            row.insert(rs.field(i).name(), rs.field(i).value());
        each(row);
    }
}

// Leaves `made` false and `path` empty; the message is all the caller gets.
CertificateOutcome refused(long message, const QList<Variant> &params = {})
{
    CertificateOutcome o;
    o.message = GetMessage(message, params);
    return o;
}

}  // namespace

// Grades of 0 or less and Null stay out of both the sum and the count, so 8 and 8.25 with a Null
// third grade are divided by two, not three.
Money GradesAverage(const Variant &a, const Variant &b, const Variant &c)
{
    Money sum;
    qint64 count = 0;
    for (const Variant &g : {a, b, c}) {
        const Money grade = NullToDefault(g).toMoney();
        if (grade > Money()) {
            sum += grade;
            ++count;
        }
    }
    // The callers test for an average above 0, so -1 reads as "no grade" there.
    if (count == 0)
        return Money::fromUnits(-1);
    // raw() counts ten-thousandths, so dividing by count * 100 gives cents with a single rounding.
    // For 8 and 8.25 that is 162500 / 200 = 812.5, which goes to the even 812, or 8.12.
    return Money::fromCents(platform::divRoundHalfEven(sum.raw(), __int128(count) * 100));
}

Money M_GetMO(const QString &table, qint64 id)
{
    QString key;
    // Table and column names cannot be bound as SQL parameters, so the name reaches the query text
    // only after matching one of these two literals. The id is bound.
    if (table == QLatin1String("M_ETHSIA"))
        key = QStringLiteral("ETHSIA_ID");
    else if (table == QLatin1String("M_IST"))
        key = QStringLiteral("M_IST_ID");
    else
        return Money::fromUnits(-1);
    Database db = OpenDB(State().BranchDBPath, false, true);
    auto rs = db.openRecordset(QStringLiteral("SELECT BAUMOS_A, BAUMOS_B, BAUMOS_C FROM %1 WHERE %2 = ?").arg(table, key),
                               RecordsetType::ForwardOnly, {Variant(id)});
    if (rs.eof())
        return Money::fromUnits(-1);
    return GradesAverage(rs.value(QStringLiteral("BAUMOS_A")), rs.value(QStringLiteral("BAUMOS_B")),
                         rs.value(QStringLiteral("BAUMOS_C")));
}

QString GradeText(Money average)
{
    return average.toText(-1, QLatin1Char(','));
}

QString CertificateDateText(const Variant &value)
{
    if (value.isNull() || value.isEmpty())
        return QString();
    // A value that is present but does not convert to a valid date also gives "", which leaves the
    // column blank.
    bool ok = false;
    const QDate d = value.toDate(&ok);
    return ok && d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString();
}

QString CertificateFitted(const QString &text, int n)
{
    static const QRegularExpression runs(QStringLiteral(" {2,}"));
    QString t = text;
    // Runs are shortened before the cut so that they use up no width: "AB   CD" fitted to 4 gives
    // "AB C".
    t.replace(runs, QStringLiteral(" "));
    return t.left(n).leftJustified(n, QLatin1Char(' '));
}

QString CertificateKind(long lineType)
{
    if (lineType >= 100 && lineType <= 199)
        return QStringLiteral("E");
    if (lineType >= 200 && lineType <= 299)
        return QStringLiteral("H");
    if (lineType >= 300 && lineType <= 399)
        return QStringLiteral("D");
    return QString();
}

QString CertificateLine(const QString &kind, const CertificateRow &row)
{
    const auto v = [&row](const char *field) { return row.value(QString::fromLatin1(field)); };
    QList<QPair<long, QString>> fields;
    // Each fixed width ends before the next column: the class at 34 takes 12 characters, up to 45,
    // and the teacher at 47 takes 15, up to 61. Widening one field means moving those after it.
    if (kind == QLatin1String("E")) {
        fields = {{2, QStringLiteral("Εγγραφή")},
                  {13, CertificateDateText(v("HMEG"))},
                  {22, registerNumber(v("ARIU_MAUHT"), "α") + QLatin1Char(' ') + registerNumber(v("ARIU_MAUHT_B"), "β")},
                  {34, className(v("TAJH"))},
                  {47, CertificateFitted(textOf(v("TEACH_NAME")), 15)}};
    } else if (kind == QLatin1String("H")) {
        // The remark starts at column 63, right after the 62 blanks of the indent, so its wrapped
        // pieces line up beneath it.
        QString remark = textOf(v("PARATHRHS"));
        const Money average = M_GetMO(QStringLiteral("M_IST"), NullToDefault(v("M_IST_ID")).toInt());
        if (average > Money())
            remark += QStringLiteral(" με το βαθμό: ") + GradeText(average);
        fields = {{2, textOf(v("WRITEN_FROM"))}, {13, CertificateDateText(v("HMEJ"))}, {34, className(v("TAJH"))}, {63, remark}};
    } else if (kind == QLatin1String("D")) {
        fields = {{2, textOf(v("WRITEN_FROM"))}, {13, CertificateDateText(v("DMARK"))}};
    } else if (kind == QLatin1String("YM")) {
        // Here the remark starts at column 50, yet its wrapped pieces still continue at column 63.
        const Money average = M_GetMO(QStringLiteral("M_ETHSIA"), NullToDefault(v("ETHSIA_ID")).toInt());
        fields = {{2, CertificateDateText(v("HMEJ"))},
                  {12, CertificateFitted(textOf(v("MAUHMA")), 25)},
                  {40, average > Money() ? GradeText(average) : QString()},
                  {50, textOf(v("PARATHRHS"))}};
    } else {
        return QString();
    }
    // Escaping comes last because one character may become several in RTF, which would upset the
    // columns and the wrap width.
    return paragraphs(lineWrapped(lineLaidOut(fields)));
}

QString CertificateHistoryText(qint64 enrolmentId)
{
    QString text = heading(kMsgHistoryHeading);
    QString previousYear;
    rowsRead(73, Variant(enrolmentId), [&](const CertificateRow &row) {
        const QString year = textOf(row.value(QStringLiteral("SXOL_ETOS")));
        // Compares with the row just before, so the query has to return the rows grouped by year.
        // A row without a year prints no year line but resets the comparison, and the same year
        // after it is printed again.
        if (year != previousYear && !year.isEmpty())
            text += separator() + rtfEscapedText(QStringLiteral("* ") + year);
        previousYear = year;
        // A code outside the three ranges adds no line, though its year line may already stand.
        text += CertificateLine(CertificateKind(NullToDefault(row.value(QStringLiteral("LINE_TYPE"))).toInt()), row);
    });
    return text;
}

QString CertificateGeneralLessonsText(const Variant &agm)
{
    QString text = heading(kMsgGeneralHeading);
    rowsRead(74, agm, [&](const CertificateRow &row) { text += CertificateLine(QStringLiteral("YM"), row); });
    return text;
}

QString CertificatePlaceholdersRejoin(const QString &text, const QString &words)
{
    QString out = text;
    QString comma = QStringLiteral(",");
    const long count = ListItemCount(words, comma);
    for (long i = 1; i <= count; ++i) {
        const QString word = ListItemGet(words, i, comma);
        // Tries the break before each letter from the second on: for "ABC", "A", CR LF, "BC" and
        // "AB", CR LF, "C" both become "ABC", CR LF. A word broken in two places is not matched.
        for (qsizetype p = 2; p <= word.size(); ++p)
            out.replace(word.left(p - 1) + QStringLiteral("\r\n") + word.mid(p - 1), word + QStringLiteral("\r\n"));
    }
    return out;
}

QList<QPair<QString, QString>> CertificatePlaceholders(const CertificateRow &student, const CertificateRow &enrolment,
                                                       const Variant &schoolName, const QString &history,
                                                       const QString &generalLessons)
{
    // Escapes the student's fields as they are read; `history` and `generalLessons` are already
    // RTF, and escaping them again would print their paragraph marks as text.
    const auto s = [&student](const char *field) { return rtfEscapedText(textOf(student.value(QString::fromLatin1(field)))); };
    const bool male = NullToDefault(student.value(QStringLiteral("FYLO"))).toBool();
    const auto bySex = [male](const char *him, const char *her) { return QString::fromUtf8(male ? him : her); };
    // An empty or unreadable birth date leaves both the full date and the year placeholder blank.
    const Variant birth = NullToDefault(student.value(QStringLiteral("BIRTHDATE")));
    bool dated = false;
    const QDate birthDate = birth.isEmpty() ? QDate() : birth.toDate(&dated);
    const bool hasBirth = dated && birthDate.isValid();
    return {
        {QStringLiteral("Λ_ΑΓΜ"), s("AGM")},
        {QStringLiteral("Λ_ΟΗ"), bySex("ο", "η")},
        {QStringLiteral("Λ_ΤΟΥΤΗΣ"), bySex("του", "της")},
        {QStringLiteral("Λ_ΣΠΟΥΔΑΣΤΗΣ"), bySex("σπουδαστής", "σπουδάστρια")},
        {QStringLiteral("Λ_ΜΑΘΗΤΗΣ"), bySex("μαθητής", "μαθήτρια")},
        {QStringLiteral("Λ_ΕΠΩΝΥΜΟ"), s("EPVNYMO")},
        {QStringLiteral("Λ_ΟΝΟΜΑ"), s("ONOMA")},
        {QStringLiteral("Λ_ΠΑΤΡΩΝΥΜΟ"), s("PATRVNYMO")},
        {QStringLiteral("Λ_ΓΠΑΤΡΩΝΥΜΟ"),
         rtfEscapedText(GreekNameGenitive(NullToDefault(student.value(QStringLiteral("PATRVNYMO")))).toString())},
        {QStringLiteral("Λ_ΗΜΓΕΝ"), hasBirth ? birthDate.toString(QStringLiteral("dd/MM/yyyy")) : QString()},
        {QStringLiteral("Λ_ΕΤΟΣΓΕΝ"), hasBirth ? birthDate.toString(QStringLiteral("yyyy")) : QString()},
        {QStringLiteral("Λ_ΤΟΠΟΣΓΕΝ"), s("TOPOSGEN")},
        {QStringLiteral("Λ_ΟΔΟΣ"), s("ODOS")},
        {QStringLiteral("Λ_ΠΟΛΗ"), s("POLH")},
        {QStringLiteral("Λ_ΤΚ"), s("TK")},
        {QStringLiteral("Λ_ΣΧΟΛΗ"), rtfEscapedText(textOf(schoolName))},
        {QStringLiteral("Λ_ΜΑΘΗΜΑ"), rtfEscapedText(textOf(enrolment.value(QStringLiteral("MAUHMA"))))},
        {QStringLiteral("Λ_ΑΤ"), s("AT")},
        {QStringLiteral("Λ_ΑΦΜ"), s("AFM")},
        {QStringLiteral("Λ_ΔΟΥ"), s("DOY")},
        {QStringLiteral("Λ_ΙΣΤΟΡΙΚΟ"), history},
        {QStringLiteral("Λ_ΓΕΝΜΑΘ"), generalLessons},
    };
}

QString CertificateFill(const QString &templateText, const QList<QPair<QString, QString>> &placeholders)
{
    QString out;
    out.reserve(templateText.size() * 2);
    qsizetype i = 0;
    while (i < templateText.size()) {
        // The longest placeholder that starts here (none of them begins another today).
        const QPair<QString, QString> *found = nullptr;
        // No placeholder may be empty: it would match at every position without moving `i`, and
        // the loop would not end.
        for (const auto &p : placeholders)
            if (templateText.mid(i, p.first.size()) == p.first && (!found || p.first.size() > found->first.size()))
                found = &p;
        if (found) {
            // The value goes straight to the output and is not scanned again.
            out += found->second;
            i += found->first.size();
        } else {
            out += templateText.at(i++);
        }
    }
    return out;
}

bool CertificateEditorUsable(const QString &path)
{
    // Trimming matters for kCertificateDesignEditor, which ends in a line break.
    const QString program = path.trimmed();
    return !program.isEmpty() && QFileInfo(program).isAbsolute() && FileExists(Variant(program));
}

QString CertificateEditorInitial()
{
    const QString field = QStringLiteral("RTFEditor");
    QString setting = textOf(TerminalField(field));
    // Treated like an empty setting, so the store at the end is attempted in this case too.
    if (setting == QLatin1String("%ERROR%"))  // no row of this computer
        setting.clear();
    QString shown = QString::fromLatin1(kCertificateDesignEditor);
    if (CertificateEditorUsable(setting)) {
        shown = setting;
    } else if (const QString registered = ExtensionProgramGet(QStringLiteral("rtf")); CertificateEditorUsable(registered)) {
        shown = registered;
    }
    // A setting that is filled but unusable is kept as stored, although another program is shown.
    if (setting.isEmpty())
        TerminalField(field, Variant(shown));
    return shown;
}

QString CertificateTemplatePath()
{
    return State().ReportsFolderPath + QLatin1Char('/') + QString::fromLatin1(kCertificateTemplate);
}

bool CertificateEditorStart(const QString &wordProcessor, const QString &document)
{
    const QString program = wordProcessor.trimmed();
    // Logged before the start, so a failed start leaves its trace too. The quotes belong to the
    // log text; the launcher gets the path as a separate argument.
    LogWrite(QStringLiteral("Certificate: ") + program + QStringLiteral(" \"") + document + QLatin1Char('"'));
    return platform::os::launcher().start({program, {document}, QString()}).started();
}

CertificateOutcome CertificateCreate(const CertificateRow &student, const CertificateRow &enrolment,
                                     const QString &wordProcessor)
{
    const Variant agm = NullToDefault(student.value(QStringLiteral("AGM")));
    const qint64 enrolmentId = NullToDefault(enrolment.value(QStringLiteral("ETHSIA_ID"))).toInt();
    // The refusals that depend on the input, the program and the template come before
    // FileCreateNumbered, so they leave no file behind.
    if (agm.isEmpty() || agm.toString().isEmpty() || enrolmentId <= 0)
        return refused(kMsgNoStudentOrEnrolment);
    if (!CertificateEditorUsable(wordProcessor))
        return refused(kMsgEditorUnusable, {Variant(wordProcessor.trimmed())});

    const WorkingState &s = State();
    const QString templatePath = CertificateTemplatePath();
    QString text;
    // The catch covers just the template; a platform::Error thrown further down passes to the
    // caller.
    try {
        if (!FileExists(Variant(templatePath)))
            return refused(kMsgTemplateUnreadable, {Variant(templatePath)});
        text = RtfFileTextDecoded(templatePath);
    } catch (const platform::Error &) {
        return refused(kMsgTemplateUnreadable, {Variant(templatePath)});
    }

    const QString history = CertificateHistoryText(enrolmentId);
    const QString general = CertificateGeneralLessonsText(agm);
    const Variant school = GetField(s.BranchDBPath, QStringLiteral("SCHOOLS"),
                                    QStringLiteral("SCHOOL_ID=") + QString::number(s.CurrentSchoolID), QStringLiteral("NAME"), false);
    // Must run before CertificateFill, which matches whole words: a placeholder still broken by a
    // line break would stay in the certificate.
    text = CertificatePlaceholdersRejoin(text, GetMessage(kMsgPlaceholderWords));
    text = CertificateFill(text, CertificatePlaceholders(student, enrolment, school, history, general));

    QString folder = s.ScrapFolderPath;
    QString stem = QStringLiteral("PI");
    QString extension = QStringLiteral("RTF");
    const QString path = FileCreateNumbered(folder, stem, extension);
    if (path.isEmpty())
        return refused(kMsgNoFreeName, {Variant(folder)});
    // FileCreateNumbered reports two failures through its result: "" for no free name and an
    // ending "@ERROR" for a file it could not create.
    if (path.endsWith(QLatin1String("@ERROR")))
        return refused(kMsgNotWritten, {Variant(folder)});
    if (!FileWriteBinaryRetry(path, text)) {
        // Removes the numbered file, so that no partial certificate remains.
        FileKill(path);
        return refused(kMsgNotWritten, {Variant(path)});
    }

    CertificateOutcome o;
    o.made = true;
    o.path = path;
    // `made` stays true, since the certificate is on disk and can be opened by hand; the message
    // only reports the failed start.
    if (!CertificateEditorStart(wordProcessor, path))
        o.message = GetMessage(kMsgEditorNotStarted, {Variant(wordProcessor), Variant(path)});
    return o;
}

}  // namespace varto
