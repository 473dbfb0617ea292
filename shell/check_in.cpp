/*
 * Runs the start-up chores in a fixed order: first-use date, messages, deletion of old copies,
 * packing of the branch database, and the question about the new school year. Settings carry the
 * state from one start to the next: _USED stops the date from being asked again, LastPackDate
 * spaces out the packing, and SchoolYearStartDate decides when the year is over. A chore that is
 * not yet due returns without effect.
 */
#include "shell/check_in.h"

#include "core/exit_backup_folder.h"
#include "core/instances.h"
#include "core/maker_messages.h"
#include "core/messages_counters.h"
#include "core/school_calendar.h"
#include "core/settings.h"
#include "core/wait_box.h"
#include "core/working_state.h"
#include "enrolment/integrity_marks.h"
#include "lib/db_maintenance.h"
#include "lib/files.h"
#include "lib/text_utils.h"
#include "shell/new_school_year.h"

#include "platform/base/conversions.h"
#include "platform/base/dates.h"
#include "platform/db/database.h"
#include "platform/os/clock.h"
#include "platform/ui/prompts.h"

#include <QDir>
#include <QFileInfo>

namespace varto {

using platform::Variant;

namespace {

// The run time's reading of a setting as a date: a setting without a value is day 0 (30/12/1899).
QDateTime settingDateTime(const QString &name)
{
    bool ok = false;
    const QDateTime value = SettingGet(name).toDateTime(&ok);
    return ok ? value : platform::wallDateTime(QDate(1899, 12, 30));
}

// Takes the wait box down however the work under it ends.
struct WaitBoxDown {
    WaitBoxDown() = default;
    WaitBoxDown(const WaitBoxDown &) = delete;
    WaitBoxDown &operator=(const WaitBoxDown &) = delete;
    // WaitBoxShow without a text takes the box down; in the destructor it also runs when purging
    // or compacting throws.
    ~WaitBoxDown() { WaitBoxShow(); }
};

void scrapFolderEmpty()
{
    const QDir scrap(State().ScrapFolderPath);
    // Hidden and system files go too, but subfolders stay. A file that cannot be removed is
    // skipped silently.
    for (const QFileInfo &file : scrap.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(file.absoluteFilePath());
}

}  // namespace

void CheckIn()
{
    const int year = settingDateTime(QStringLiteral("SchoolYearStartDate")).date().year();
    // A start date of 01/09/2022 gives 2022-2023.
    const QString schoolYear = QString::number(year) + QLatin1Char('-') + QString::number(year + 1);
    // A missing or unreadable value counts as not yet used, so the date is asked for.
    if (!platform::parseBool(SettingGet(QStringLiteral("_USED"))).value_or(false))
        SchoolYearStartDateAsk();
    MakerMessagesCheck();
    const WorkingState &s = State();
    FolderDeleteOldFiles(s.InvoicesFolderPath, 93);
    FolderDeleteOldFiles(s.UndoFolderPath, 31);
    FolderDeleteOldFiles(ExitBackUpFolderPath(), 93);
    DatabaseAutoPack();
    if (!SchoolYearIsOver())
        return;
    using namespace platform::ui;
    if (messageBox(GetMessage(82), Buttons::YesNo, Icon::Exclamation, GetMessage(83, {Variant(schoolYear)}), 2) ==
        Answer::Yes)
        NewSchoolYearStart();
}

void SchoolYearStartDateAsk()
{
    const QString firstYear = SchoolYearOfDate(platform::os::today()).left(4);
    const QString proposed = QStringLiteral("01/09/") + firstYear;
    const QString prompt = GetMessage(101);
    QString typed;
    std::optional<QDateTime> date;
    while (!date) {
        typed = platform::ui::inputBox(prompt, QString(), proposed);
        date = platform::parseDate(typed);
    }
    SettingPut(QStringLiteral("SchoolYearStartDate"), Variant(typed));
    State().SchoolYearStart = Variant(date->date());
    // Written last, so if storing the date fails, the next start asks again.
    SettingPut(QStringLiteral("_USED"), Variant(QStringLiteral("TRUE")));
}

bool SchoolYearIsOver()
{
    const QDateTime start = settingDateTime(QStringLiteral("SchoolYearStartDate"));
    // With a start of 01/09/2022 this becomes true at midnight on 01/09/2023; a time of day in the
    // setting is ignored.
    return platform::os::now() >= platform::wallDateTime(start.date().addYears(1));
}

void DatabaseAutoPack()
{
    const WorkingState &s = State();
    const Variant last = SettingGet(QStringLiteral("LastPackDate"));
    const double interval = NullToDefault(SettingGet(QStringLiteral("AutoPackInterval"))).toDouble();
    bool known = false;
    const QDateTime lastPack = last.toDateTime(&known);
    if (known) {
        // The interval may be a fraction of a day: 0.5 becomes 43,200,000 milliseconds. Without a
        // readable LastPackDate this test is skipped and packing is due at once.
        const QDateTime due = lastPack.addMSecs(qint64(interval * 24 * 60 * 60 * 1000));
        if (!(platform::os::now() > due))
            return;
    }
    // LastPackDate stays as it was, so the next start tries again.
    if (platform::db::isInUse(s.BranchDBPath))
        return;
    WaitBoxShow(GetMessage(102));
    const WaitBoxDown waitBoxDown;
    // the work files of other running instances lie in SCRAP too
    if (!OtherInstancesRunning())
        scrapFolderEmpty();
    // Purging comes before compaction so that the space of the removed rows is reclaimed in the
    // same run.
    DbPurgeDeleted(s.BranchDBPath,
                   NullToDefault(SettingGet(QStringLiteral("DeletedMarkedRecordsExceptionTable"))).toString());
    IntegrityMarksPurge();
    if (DbCompact(s.BranchDBPath, false) != 0) {
        platform::ui::messageBox(
            QStringLiteral("Λάθος κατά τη διαδικασία αναδιάταξης.\nΕπικοινωνήστε με τον κατασκευαστή"),
            platform::ui::Buttons::Ok, platform::ui::Icon::Critical);
    } else {
        // The clock is read after the work, so the next interval counts from the end of the
        // packing.
        SettingPut(QStringLiteral("LastPackDate"), Variant(platform::os::now()));
    }
}

}  // namespace varto
