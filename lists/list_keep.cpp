/*
 * Turns the outcome of a student selection into a category, a set, SMS queue entries or the user's
 * reports. ListKeepOutputRun reads the selected rows back from the database, stops with a message
 * when there are none, and otherwise branches on the chosen output. Categories and sets share one
 * path: nameAsk settles the name, keepWrite runs two callbacks in one transaction, and keepReport
 * tells the count. The name is settled before the transaction begins, so no transaction stays open
 * while the operator types.
 */
#include "lists/list_keep.h"

#include "books/books.h"
#include "core/messages_counters.h"
#include "core/sms_email.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/stored_sql.h"
#include "lib/text_utils.h"
#include "lib/windows_processes.h"
#include "platform/base/error.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/prepared_query.h"
#include "platform/db/recordset.h"
#include "platform/os/clock.h"
#include "platform/ui/pointer.h"
#include "platform/ui/prompts.h"

#include <QSet>
#include <functional>
#include <optional>

namespace varto {

using platform::Variant;
using platform::db::Database;
using platform::db::PreparedQuery;
using platform::db::Recordset;
using platform::db::RecordsetType;
using platform::db::Transaction;
using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::Icon;
using platform::ui::messageBox;

namespace {

constexpr int kCommentsLength = 250;

// The catalogue numbers of one kind of kept list.
struct KeepTexts {
    // The arguments differ by message: duplicate and its title take the name, made takes the name
    // and then the count, added takes the count and then the name.
    long prompt, promptTitle, duplicate, duplicateTitle, made, madeTitle, added, addedTitle;
    // nameAsk reads column 0 as the id and column 1 as the name, so the order of the columns
    // matters.
    const char *namesSql;  // id and name of every live row
};

// The numbers are matched to the fields by position: here 193 is the prompt, 185 the duplicate
// question, 189 the message for a new row and 191 the one for an existing row.
const KeepTexts kCategory{193, 194, 185, 186, 189, 190, 191, 192,
                          "SELECT GROUP_ID, NAME FROM GROUPS WHERE NOT DELETED ORDER BY GROUP_ID"};
const KeepTexts kSet{197, 198, 199, 200, 201, 202, 203, 204,
                     "SELECT SET_ID, SET_NAME FROM M_SET WHERE NOT DELETED ORDER BY SET_ID"};

struct NameChoice {
    // Kept as typed, outer spaces included. When an existing row is taken, this spelling appears
    // only in the messages and the row keeps its own.
    QString name;
    qint64 existing = 0;  // the live row of that name, 0 for a new one
};

// Asks for a name until it is new or the operator takes the existing row of that name (letter
// case aside, Greek included); nothing for an empty or blank name and for Cancel.
std::optional<NameChoice> nameAsk(Database &db, const KeepTexts &t)
{
    for (;;) {
        const QString name = platform::ui::inputBox(GetMessage(t.prompt), GetMessage(t.promptTitle));
        if (name.trimmed().isEmpty())
            return std::nullopt;
        // Only letter case is levelled, not accents: "τάξη" matches "ΤΆΞΗ" but not "ΤΑΞΗ".
        const QString wanted = name.toUpper();
        qint64 existing = 0;
        PreparedQuery names(db, QString::fromLatin1(t.namesSql));
        for (const QList<Variant> &row : names.rows({})) {
            if (row.value(1).toString().toUpper() == wanted) {
                // The rows come in id order, so if several live rows share the name, the one with
                // the lowest id is taken.
                existing = row.value(0).toInt();
                break;
            }
        }
        if (existing == 0)
            return NameChoice{name, 0};
        const QList<Variant> p{Variant(name)};
        switch (messageBox(GetMessage(t.duplicate, p), Buttons::YesNoCancel, Icon::Question, GetMessage(t.duplicateTitle, p), 2)) {
        case Answer::Yes:
            return NameChoice{name, existing};
        case Answer::No:
            // Inside the switch this continues the enclosing loop, so the operator is asked for
            // another name and the live rows are read again.
            continue;
        default:
            return std::nullopt;
        }
    }
}

// Runs the writing of a kept list in one transaction: `write` adds the row when it is new (its
// id) and the members (their number). The count, or nothing after the failure's message.
std::optional<int> keepWrite(Database &db, const NameChoice &choice,
                             const std::function<qint64(Database &)> &addRow,
                             const std::function<int(Database &, qint64)> &addMembers)
{
    platform::ui::PointerScope hourglass;
    std::optional<Transaction> t = TransactionBeginWithin(db, db.busyTimeout());
    // Without a transaction neither callback runs, and the caller gets nothing, which also
    // suppresses its report.
    if (!t) {
        messageBox(GetMessage(1084, {Variant(QStringLiteral("Η βάση δεδομένων είναι απασχολημένη από άλλο χρήστη."))}),
                   Buttons::Ok, Icon::Exclamation);
        return std::nullopt;
    }
    try {
        // An existing row is left as it is, its comments included; only members are added to it.
        // Id 0 stands for "new", so it can't denote a real row here.
        const qint64 id = choice.existing != 0 ? choice.existing : addRow(db);
        const int added = addMembers(db, id);
        // Reached only when both the row and all its members were written, so a failure halfway
        // doesn't commit a new list with part of its members.
        t->commit();
        return added;
    } catch (const platform::Error &e) {
        // The transaction is ended before the message box opens; otherwise it would stay open
        // until the operator answered.
        t.reset();
        messageBox(GetMessage(1084, {Variant(e.description())}), Buttons::Ok, Icon::Exclamation);
        return std::nullopt;
    }
}

// The count covers only members added now, so it may be 0 when an existing list already held them
// all.
void keepReport(const KeepTexts &t, const NameChoice &choice, int added)
{
    if (choice.existing == 0)
        messageBox(GetMessage(t.made, {Variant(choice.name), Variant(qint64(added))}), Buttons::Ok, Icon::Information,
                   GetMessage(t.madeTitle));
    else
        messageBox(GetMessage(t.added, {Variant(qint64(added)), Variant(choice.name)}), Buttons::Ok, Icon::Information,
                   GetMessage(t.addedTitle));
}

// Every line break of the text as CR LF.
QString crLfLines(QString text)
{
    // The order matters: pairs are reduced to LF first, then lone CRs, and only then is each LF
    // expanded. Expanding at once would turn an existing CR LF into CR CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

QString todayText()
{
    return platform::os::today().toString(QStringLiteral("dd/MM/yyyy"));
}

}  // namespace

void ListCategoryCreate(Database &db, const QList<qint64> &students, const QString &criteriaText)
{
    const std::optional<NameChoice> choice = nameAsk(db, kCategory);
    if (!choice)
        return;
    const auto addRow = [&](Database &d) {
        // The cut falls at the end, so the dated heading survives and the criteria lose their
        // tail: a heading of 40 characters plus the line break leaves 208 for the criteria.
        const QString comments = (GetMessage(188, {Variant(todayText())}) + QStringLiteral("\r\n") + criteriaText).left(kCommentsLength);
        PreparedQuery add(d, QStringLiteral("INSERT INTO GROUPS (NAME, INDEX_NAME, Category, SCHOOL_ID, GCOMMENTS) VALUES (?, ?, ?, 0, ?)"));
        add.execute({choice->name, TextGreekUpper(choice->name), GetMessage(187), comments});
        return add.lastInsertId();
    };
    const auto addMembers = [&](Database &d, qint64 groupId) {
        PreparedQuery member(d, QStringLiteral("SELECT 1 FROM M_GROUPLink WHERE NOT DELETED AND AGM = ? AND GROUP_ID = ?"));
        PreparedQuery add(d, QStringLiteral("INSERT INTO M_GROUPLink (GROUP_ID, AGM) VALUES (?, ?)"));
        int added = 0;
        for (const qint64 agm : students) {
            // Only a live link counts as membership, so a student whose link is marked deleted
            // gets a new one. With five students, two of them already members, three are added.
            // The test takes the student first, the insert the group first.
            if (member.exists({agm, groupId}))
                continue;
            add.execute({groupId, agm});
            ++added;
        }
        return added;
    };
    if (const std::optional<int> added = keepWrite(db, *choice, addRow, addMembers))
        keepReport(kCategory, *choice, *added);
}

void ListSetCreate(Database &db, const QList<ListEnrolment> &enrolments, const QString &criteriaText, bool allSchools)
{
    const std::optional<NameChoice> choice = nameAsk(db, kSet);
    if (!choice)
        return;
    const WorkingState &s = State();
    const auto addRow = [&](Database &d) {
        PreparedQuery add(d, QStringLiteral("INSERT INTO M_SET (SET_NAME, SET_INDEX_NAME, SET_CREATION_PROGUSER, "
                                            "SET_CREATION_COMPUTERUSER, SET_CREATIONDATE, SET_COMMENTS, SET_SCHOOL_ID) "
                                            "VALUES (?, ?, ?, ?, ?, ?, ?)"));
        // Unlike a category's, these comments are stored without a cut. School 0 marks a set drawn
        // from all schools; otherwise the current school is stored.
        add.execute({choice->name, TextGreekUpper(choice->name), s.CurrentUserName.left(50), ComputerUserName(),
                     Variant(platform::os::today()), crLfLines(criteriaText), qint64(allSchools ? 0 : s.CurrentSchoolID)});
        return add.lastInsertId();
    };
    const auto addMembers = [&](Database &d, qint64 setId) {
        PreparedQuery member(d, QStringLiteral("SELECT 1 FROM M_SETLink WHERE NOT DELETED AND M_ET_ID = ? AND SET_ID = ?"));
        PreparedQuery add(d, QStringLiteral("INSERT INTO M_SETLink (SET_ID, M_ET_AGM, M_ET_ID) VALUES (?, ?, ?)"));
        int added = 0;
        for (const ListEnrolment &e : enrolments) {
            // Membership goes by enrolment, not by student, so one student can be in the set once
            // for each of several enrolments.
            if (member.exists({e.enrolment, setId}))
                continue;
            add.execute({setId, e.agm, e.enrolment});
            ++added;
        }
        return added;
    };
    if (const std::optional<int> added = keepWrite(db, *choice, addRow, addMembers))
        keepReport(kSet, *choice, *added);
}

void ListSmsRecipientsAdd(Database &db, const QList<qint64> &students)
{
    const QSet<qint64> listed(students.cbegin(), students.cend());
    // The whole table is walked in name order and filtered against the set of student numbers, so
    // the queue follows the names rather than the order of the selection, and a number repeated in
    // the selection has no further effect.
    PreparedQuery all(db, QStringLiteral("SELECT ID, AGM, EPVNYMO, ONOMA, ADV_SMSPHONE FROM M_MASTER ORDER BY EPVNYMO_INDEX, ONOMA, ID"));
    int queued = 0;
    for (const QList<Variant> &row : all.rows({})) {
        if (!listed.contains(row.value(1).toInt()))
            continue;
        QString phone = row.value(4).toString();
        QString name = row.value(2).toString() + QLatin1Char(' ') + row.value(3).toString();
        // Students are matched by AGM above, but this query text finds the phone by the row's ID.
        SMSQueueAdd(phone, name, QStringLiteral("Σπουδαστής"),
                    QStringLiteral("SELECT ADV_SMSPHONE FROM M_MASTER WHERE ID=%1").arg(row.value(0).toInt()));
        ++queued;
    }
    if (queued > 0)
        messageBox(GetMessage(228), Buttons::Ok, Icon::None);
}

void ListUserReportOpen(const QString &userCode, QWidget *parent)
{
    UserReportsShow(parent, userCode);
}

void ListKeepOutputRun(const ListCriteria &c, const QString &criteriaText, QWidget *parent)
{
    const WorkingState &s = State();
    Database db = OpenDB(s.BranchDBPath, false, false);
    // The set needs enrolments, so it has its own query, with the student number in column 1; the
    // other outputs read the number from column 0 of query 136.
    const BoundSql sql = GetSQL(c.output == kOutSet ? 137 : 136, {Variant(s.CurrentUserCode)});
    QList<QList<Variant>> rows;
    {
        // The block ends the query's life before the database is written to or closed.
        PreparedQuery list(db, sql.sql);
        rows = list.rows(sql.params);
    }
    if (rows.isEmpty()) {
        db.close();
        messageBox(GetMessage(69), Buttons::Ok, Icon::Information);
        return;
    }
    QList<qint64> students;
    for (const QList<Variant> &row : std::as_const(rows))
        students.append(row.value(c.output == kOutSet ? 1 : 0).toInt());
    switch (c.output) {
    case kOutCategory:
        ListCategoryCreate(db, students, criteriaText);
        break;
    case kOutSet: {
        QList<ListEnrolment> enrolments;
        for (const QList<Variant> &row : std::as_const(rows))
            enrolments.append({row.value(0).toInt(), row.value(1).toInt()});
        ListSetCreate(db, enrolments, criteriaText, c.allSchools);
        break;
    }
    case kOutSms:
        ListSmsRecipientsAdd(db, students);
        break;
    case kOutUserLists:
        // The reports get only the user's code, not the rows read here, so the database is closed
        // before they open; the return avoids the second close below.
        db.close();
        ListUserReportOpen(s.CurrentUserCode, parent);
        return;
    // Labels, the printed list and certificates keep nothing here.
    default:
        break;
    }
    db.close();
}

}  // namespace varto
