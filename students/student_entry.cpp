/*
 * Checks, cleans and stores what is typed about a student. The box table ties each text box to its
 * field, its tag and its caption, and the name and required checks work by comparing those tags. A
 * save takes the new values together with the values read earlier, compares the latter with the
 * stored row, and then writes the student row and the union row in one transaction. The user
 * action is logged after the commit, once the connection is closed.
 */
#include "students/student_entry.h"

#include "core/messages_counters.h"
#include "core/settings.h"
#include "core/user_actions.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/db_maintenance.h"
#include "lib/form_helpers.h"
#include "lib/identity_codes.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "platform/base/dates.h"
#include "platform/base/error.h"
#include "platform/db/attachment.h"
#include "platform/db/recordset.h"
#include "students/student_union.h"

#include <array>

namespace varto {

using platform::db::Database;
using platform::db::Recordset;
using platform::db::RecordsetType;

namespace {

// The position in the table is the box number, so the order must agree with the kBox constants:
// AFM stands at 20, which is kBoxAfm. The last number is the caption's index and runs differently,
// because TK and POLH share caption 10: EMAIL is box 16 but caption 14.
constexpr std::array<StudentBox, kStudentBoxCount> kBoxes{{
    {"EPVNYMO", "* Επώνυμο", 0},
    {"ONOMA", "* Όνομα", 1},
    {"PATRVNYMO", "* Πατρώνυμο", 2},
    {"MHTRVNYMO", "Μητρώνυμο", 3},
    {"BIRTHDATE", "* Ημ. γέννησης", 4},
    {"TOPOSGEN", "Τόπος γέννησης", 5},
    {"AT", "Αρ. ταυτότητας", 6},
    {"EPAGGELMAM", "Επάγγελμα", 7},
    {"EPAGGELMAP", "Επάγγελμα πατέρα", 8},
    {"ODOS", "Οδός και αριθμός", 9},
    {"TK", "Τ.Κ.", 10},
    {"POLH", "πόλη", 10},
    {"THLEFVNA", "Τηλέφωνα", 11},
    {"FAX", "FAX", 12},
    {"ADV_SPEECHPHONE", "Τηλ μηνύματος", 16},
    {"ADV_SMSPHONE", "SMS", 17},
    {"EMAIL", "eMail", 14},
    {"IPAGE", "iPage", 15},
    {"TaxObligedLastName", "ΦΥ_Επώνυμο", 20},
    {"TaxObligedFirstName", "ΦΥ_Όνομα", 21},
    {"AFM", "Α.Φ.Μ.", 18},
    {"DOY", "Δ.Ο.Υ.", 19},
    {"AMKA", "ΑΜΚΑ", 22},
}};

// The Tags of the required boxes and of the name boxes that lose special characters.
const QString kRequiredTags = QStringLiteral("* Επώνυμο, * Όνομα, * Πατρώνυμο");
// The items must be spelled as the tags in kBoxes, or StudentNameBox no longer recognises the box.
const QString kNameTags = QStringLiteral("* Επώνυμο,* Όνομα,* Πατρώνυμο,Μητρώνυμο");
// Hyphen, full stop, comma and round brackets are not in the set, so a double surname keeps its
// hyphen.
const QString kNameRemovals = QStringLiteral("\"!#$%&'*+/<;:=>?@[\\^]`{|}~±°?·²");

QString textOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

// Compares a value read earlier with the stored one. Null and empty count as the same "nothing",
// but nothing differs from 0. What is left after the tests for numbers and bytes, dates included,
// is compared as text.
bool sameValue(const Variant &a, const Variant &b)
{
    const bool aNone = a.isNull() || a.isEmpty(), bNone = b.isNull() || b.isEmpty();
    if (aNone || bNone)
        return aNone == bNone;
    // Numbers are compared by value, so an integer 5 equals a double 5.0 although their types
    // differ.
    if (a.isNumeric() && b.isNumeric())
        return a.toDouble() == b.toDouble();
    if (a.type() == Variant::Type::Bytes || b.type() == Variant::Type::Bytes)
        return a.toBytes() == b.toBytes();
    return a.toString() == b.toString();
}

// Sets the values and what follows from them, then the defaults of the fields still Null. A date
// left empty stays empty.
void rowFill(Recordset &rs, const StudentValues &values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        rs.setValue(it.key(), it.value());
    // The search key is taken from the given values and not from the row, so the map must hold
    // EPVNYMO on an edit too.
    rs.setValue(QStringLiteral("EPVNYMO_INDEX"),
                Variant(TextGreekUpper(textOf(values.value(QStringLiteral("EPVNYMO"))))));
    // The empty dates have to be noted before RecordFillNulls: afterwards a filled-in default
    // could not be told from a date that was entered. This covers every date column of the row,
    // not just those in values.
    QStringList emptyDates;
    for (const platform::db::FieldInfo &f : rs.fields())
        if (f.type == platform::db::FieldType::Date && rs.value(f.name).isNull())
            emptyDates.append(f.name);
    RecordFillNulls(rs);
    for (const QString &f : emptyDates)
        rs.setValue(f, Variant::null());
}

}  // namespace

// at() checks the index and throws std::out_of_range for a wrong one; -1 becomes a huge size_t and
// throws as well.
const StudentBox &StudentBoxAt(int box)
{
    return kBoxes.at(std::size_t(box));
}

// Captions 0 to 2 must equal the required tags of kBoxes to the letter, since
// StudentEntryFailingLabels finds the caption to mark by comparing the two. Captions 20 and 21
// lack the "* " and so are not marked along with them.
const QMap<int, QString> &StudentLabelCaptions()
{
    static const QMap<int, QString> captions{
        {0, QStringLiteral("* Επώνυμο")},
        {1, QStringLiteral("* Όνομα")},
        {2, QStringLiteral("* Πατρώνυμο")},
        {3, QStringLiteral("Μητρώνυμο")},
        {4, QStringLiteral("* Ημ. γέννησης")},
        {5, QStringLiteral("Τόπος γέννησης")},
        {6, QStringLiteral("Αρ. ταυτότητας")},
        {7, QStringLiteral("Επάγγελμα σπουδαστή")},
        {8, QStringLiteral("Επάγγελμα πατέρα")},
        {9, QStringLiteral("Οδός και αριθμός")},
        {10, QStringLiteral("Τ.Κ. και πόλη")},
        {11, QStringLiteral("Τηλέφωνα")},
        {12, QStringLiteral("FAX")},
        {14, QStringLiteral("E-mail")},
        {15, QStringLiteral("Ιστοσελίδα")},
        {16, QStringLiteral("Τηλέφωνο φωνητικού μηνύματος")},
        {17, QStringLiteral("Τηλέφωνο για SMS")},
        {18, QStringLiteral("Α.Φ.Μ.")},
        {19, QStringLiteral("Δ.Ο.Υ.")},
        {20, QStringLiteral("Επώνυμο")},
        {21, QStringLiteral("Όνομα")},
        {22, QStringLiteral("ΑΜΚΑ")},
    };
    return captions;
}

// True for boxes 0 to 3. The range is tested first because operator[] of the array does not check
// it. Both sides are put in upper case, so letter case does not matter.
bool StudentNameBox(int box)
{
    return box >= 0 && box < kStudentBoxCount &&
           ListContainsItem(QString::fromUtf8(kBoxes[std::size_t(box)].tag).toUpper(), kNameTags.toUpper());
}

// For a name box, " Άννα\r\n  Μαρία* " is trimmed, its line break becomes a space, the three
// spaces shrink to one and the star is removed: "Άννα Μαρία". Other boxes keep the star.
QString StudentBoxClean(const QString &text, bool nameBox)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return t;
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // One pass only halves a long run, so it is repeated: four spaces become two, then one.
    while (t.contains(QStringLiteral("  ")))
        t.replace(QStringLiteral("  "), QStringLiteral(" "));
    if (nameBox) {
        QString kept;
        kept.reserve(t.size());
        // Codes below 32 are dropped here; a tab inside the text, which the steps above leave
        // alone, goes this way.
        for (const QChar c : std::as_const(t))
            if (c.unicode() >= 32 && !kNameRemovals.contains(c))
                kept.append(c);
        t = kept;
    }
    return t;
}

// Decodes the number twice, first for the birth date and then for the sex, with the search for
// another holder in between. The date and sex are filled in only for a number that is free.
AmkaBoxCheck StudentAmkaCheck(const QString &amka, qint64 rowId)
{
    AmkaBoxCheck out;
    QString number = amka;
    QString ask = QStringLiteral("BIRTHDATE");
    const Variant birth = AmkaDecode(number, ask);
    if (birth.type() == Variant::Type::Bool) {  // only an invalid number gives no date
        out.help = GetMessage(kMsgAmkaInvalid);
        return out;
    }
    // Set for now and taken back below when another student has the number. A taken number
    // therefore ends with valid false and taken true, and the caller must look at taken to tell it
    // from an invalid one.
    out.valid = true;
    const BoundSql q = GetSQL(172, {Variant(number), Variant(rowId)});
    Database db = OpenDB(State().BranchDBPath, false, true);
    Recordset rs = db.openRecordset(q.sql, RecordsetType::Snapshot, q.params);
    if (!rs.eof()) {
        out.help = GetMessage(kMsgAmkaTaken, {Variant(textOf(rs.value(QStringLiteral("Student"))))});
        out.valid = false;
        out.taken = true;
        return out;
    }
    out.birthDate = birth.toString();
    ask = QStringLiteral("ISMALE");
    out.male = AmkaDecode(number, ask).toBool();
    return out;
}

QString TaxObligedGetByAFM(const QString &afm, qint64 id)
{
    const QString number = afm.trimmed();
    // A blank number stops here; in the query it could match any student stored with a blank tax
    // number.
    if (number.isEmpty())
        return QString();
    Database db = OpenDB(State().BranchDBPath, false, true);
    Recordset rs = db.openRecordset(
        QStringLiteral("SELECT EPVNYMO, ONOMA, DOY, TaxObligedLastName, TaxObligedFirstName FROM M_MASTER "
                       "WHERE AFM = ? AND ID <> ? ORDER BY AGM"),
        RecordsetType::Snapshot, {Variant(number), Variant(id)});
    if (rs.eof())
        return QString();
    const auto text = [&rs](const char *field) { return textOf(rs.value(QString::fromLatin1(field))); };
    const QString doy = text("DOY");
    // The tax-obliged last name alone decides which pair is used. When it is filled and the first
    // name is not, the result still has both commas, as in "A,,C". The tax office comes from the
    // same field either way.
    if (!text("TaxObligedLastName").trimmed().isEmpty())
        return text("TaxObligedLastName") + QLatin1Char(',') + text("TaxObligedFirstName") + QLatin1Char(',') + doy;
    return text("EPVNYMO") + QLatin1Char(',') + text("ONOMA") + QLatin1Char(',') + doy;
}

std::optional<QDate> StudentBirthDateRead(const QString &text)
{
    const std::optional<QDateTime> d = platform::readDayMonthYear(text.trimmed());
    // Text that also carries a time of day other than midnight is refused, as a birth date has
    // none.
    if (!d || d->time() != QTime(0, 0))
        return std::nullopt;
    return d->date();
}

// Expects the texts in the order of kBoxes. value() gives an empty text for a missing position, so
// a list that is too short counts as having blank boxes. The labels come back in the order in
// which the checks found them, each once.
QList<int> StudentEntryFailingLabels(const QStringList &boxes, bool afmRequired)
{
    QList<int> failing;
    const auto mark = [&failing](int label) {
        if (!failing.contains(label))
            failing.append(label);
    };
    const QMap<int, QString> &captions = StudentLabelCaptions();
    for (int i = 0; i < kStudentBoxCount; ++i) {
        const QString tag = QString::fromUtf8(kBoxes[std::size_t(i)].tag);
        // This is a search for the tag within one long text, so a tag that is merely part of a
        // required one would count as required too. The birth date is starred but not in that
        // text; the date check below covers it when blank.
        if (!kRequiredTags.contains(tag) || !boxes.value(i).trimmed().isEmpty())
            continue;
        for (auto it = captions.cbegin(); it != captions.cend(); ++it)
            if (it.value() == tag)
                mark(it.key());
    }
    if (!StudentBirthDateRead(boxes.value(kBoxBirthDate)))
        mark(4);
    if (!AfmIsValid(boxes.value(kBoxAfm).trimmed(), afmRequired))
        mark(18);
    const QString email = boxes.value(kBoxEmail).trimmed();
    if (!email.isEmpty() && !EmailIsValid(email))
        mark(14);
    return failing;
}

// The type must be Boolean: a setting stored as the number 1 or as text counts as no.
bool SettingYes(const QString &name)
{
    const Variant v = SettingGet(name);
    return v.type() == Variant::Type::Bool && v.toBool();
}

// Gives three items whatever the setting holds: "A,B" yields "A", "B" and "", while "A,,C,D"
// yields "A", "" and "C". The items are not trimmed.
QStringList StudentVariableFieldNames()
{
    const Variant v = SettingGet(QStringLiteral("StudentVariableFieldsNames"));
    const QString list = v.isString() ? v.toString() : QString();
    const QStringList items = list.isEmpty() ? QStringList() : list.split(QLatin1Char(','));
    QStringList names;
    for (int i = 0; i < 3; ++i)
        names.append(items.value(i));
    return names;
}

// Takes every column, Nulls included, so an empty map can only mean that no row was found.
StudentValues StudentRead(qint64 id)
{
    Database db = OpenDB(State().BranchDBPath, false, true);
    Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM M_MASTER WHERE ID = ?"), RecordsetType::Snapshot,
                                    {Variant(id)});
    StudentValues row;
    if (rs.eof())
        return row;
    for (const platform::db::FieldInfo &f : rs.fields())
        row.insert(f.name, rs.value(f.name));
    return row;
}

// Every exit before the commit gives up the transaction. out.id and out.agm may already be filled
// at such an exit, so the caller must look at result before using them.
StudentSaveOutcome StudentSave(const StudentSaveInput &input)
{
    using R = StudentSaveResult;
    StudentSaveOutcome out;
    const WorkingState &s = State();
    {
        Database db = OpenDB(s.BranchDBPath, false, false);
        try {
            // Declared before the transaction so that it outlives it: objects are destroyed in
            // reverse order, and the transaction ends while the common database is still attached.
            platform::db::AttachedFile common(db, s.CommonDBPath, QString::fromLatin1(kCommonSchema));
            std::optional<platform::db::Transaction> t = TransactionBeginWithin(db, db.busyTimeout());
            if (!t) {
                out.result = R::Busy;
                MsgFileBusy();
                return out;
            }
            // For a new student the ID -1 is meant to match nothing; the recordset then only
            // supplies the columns for addNew.
            Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM M_MASTER WHERE ID = ?"), RecordsetType::Dynaset,
                                            {Variant(input.isNew ? qint64(-1) : input.id)});
            QString relatives;
            if (input.isNew) {
                rs.addNew();
                rs.setValue(QStringLiteral("BRANCH_CODE"), Variant(qint64(s.CurrentBranchID)));
                // The counter is raised through the same connection, inside the transaction, so a
                // save that fails uses up no number. rowFill comes later and sets every key it is
                // given, so values must not contain AGM or BRANCH_CODE.
                rs.setValue(QStringLiteral("AGM"), Variant(double(Increase_Counter(QStringLiteral("AGM"), db))));
                rowFill(rs, input.values);
                out.id = rs.value(QStringLiteral("ID")).toInt();
                out.agm = rs.value(QStringLiteral("AGM")).toDouble();
                const StudentUnionRecord record = StudentUnionRecordOf(rs);
                rs.update();
                // The union row names the row just written, in the same transaction.
                relatives = UnionStudentAdd(record, input.link, &db);
                if (relatives.isEmpty()) {
                    out.result = R::Busy;
                    return out;
                }
                // A second statement is needed because RELATIVE_PERSONS comes from
                // UnionStudentAdd, which runs after the student row has been written.
                db.execute(QStringLiteral("UPDATE M_MASTER SET RELATIVE_PERSONS = ? WHERE ID = ?"),
                           {Variant(relatives), Variant(out.id)});
            } else {
                if (rs.eof()) {
                    out.result = R::Gone;
                    return out;
                }
                // Only the fields in asRead are compared, and a name the table does not have is
                // passed over. An empty asRead means no check at all.
                for (auto it = input.asRead.cbegin(); it != input.asRead.cend(); ++it)
                    if (rs.fieldIndex(it.key()) >= 0 && !sameValue(rs.value(it.key()), it.value())) {
                        out.result = R::ChangedMeanwhile;
                        return out;
                    }
                out.id = input.id;
                out.agm = rs.value(QStringLiteral("AGM")).toDouble();
                QString link = input.link;
                relatives = UnionStudentUpdate(StudentUnionRecordOf(rs), link, &db);
                if (relatives.isEmpty()) {
                    out.result = R::Busy;
                    return out;
                }
                rs.edit();
                rowFill(rs, input.values);
                // Set after rowFill, so the result of the union update wins over any
                // RELATIVE_PERSONS among the values.
                rs.setValue(QStringLiteral("RELATIVE_PERSONS"), Variant(relatives));
                rs.update();
            }
            t->commit();
        } catch (const platform::Error &e) {
            out.result = R::Failed;
            out.reason = e.description();
            return out;
        }
    }
    // The AGM is a double and is turned into an integer for the condition: printed directly,
    // 1234567 would come out as 1.23457e+06.
    if (input.isNew)
        UserActionLog(QStringLiteral("Student New"), QStringLiteral("M_MASTER WHERE ID=") + QString::number(out.id), true,
                      s.BranchDBPath);
    else
        UserActionLog(QStringLiteral("Student Edit"),
                      QStringLiteral("M_MASTER WHERE AGM=") + QString::number(qint64(out.agm)), true, s.BranchDBPath);
    return out;
}

}  // namespace varto
