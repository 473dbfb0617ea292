/*
 * Builds the texts, the logo placement and the program argument that the student's prints use,
 * without touching a report or a printer: callers receive values and apply them.
 * ApplicationTextsGet and ApplicationLogoFind collect settings, the company's row and working
 * state, and leave the text work to functions that depend on their parameters alone. Grid prints
 * take two steps: GridCellTexts copies the grid into rows of strings, then a formatter picks
 * columns and widths.
 */
#include "students/statements.h"

#include "core/school_calendar.h"
#include "core/settings.h"
#include "core/working_state.h"
#include "lib/db_access.h"
#include "lib/files.h"
#include "lib/numbers_dates.h"
#include "lib/text_utils.h"
#include "platform/base/error.h"
#include "platform/os/clock.h"
#include "students/card_grids.h"
#include "students/student_entry.h"

namespace varto {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kRule = QString(90, QLatin1Char('-'));

QString textOf(const Variant &v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

QString settingText(const char *name)
{
    return textOf(SettingGet(QString::fromLatin1(name)));
}

// A field of the company's one row (FIRMA), the not-found message shown.
QString firmaField(const char *field)
{
    return textOf(GetField(State().BranchDBPath, QStringLiteral("FIRMA"), QStringLiteral("1"), QString::fromLatin1(field), true));
}

// A grid's rows as text: the rule, then every row of the chosen columns, each cell after the
// separator and fitted to its width; the rule again after the header row.
QString gridText(const QList<QStringList> &cells, const QList<std::pair<int, int>> &columns, const QString &separator)
{
    QString t = kRule + kCrLf;
    for (int r = 0; r < cells.size(); ++r) {
        const QStringList &row = cells[r];
        // With the separator "|" and width 9 a cell takes 10 characters, so nine cells are as long
        // as the 90-dash rule.
        for (const auto &[column, width] : columns) {
            if (column >= row.size())
                continue;  // a grid with fewer columns prints those it has
            QString cell = row[column];
            t += separator + TextSqueezeSpaces(cell, width);
        }
        t += kCrLf;
        // Row 0 is taken as the header. A grid with only a header prints two rules, an empty list
        // just the first.
        if (r == 0)
            t += kRule + kCrLf;
    }
    return t;
}

}  // namespace

double SettingNumber(const QString &name)
{
    const Variant v = SettingGet(name);
    bool ok = false;
    const double n = v.isNull() || v.isEmpty() ? 0 : v.toDouble(&ok);
    return ok ? n : 0;
}

QString CrLfToCr(const QString &text)
{
    QString t = text;
    // A lone CR or LF is left as it is: "a\r\nb\nc" becomes "a\rb\nc".
    return t.replace(kCrLf, QStringLiteral("\r"));
}

QString ApplicationMainText(const QString &text, const Variant &fylo, const QString &companyName,
                            const QString &schoolYear)
{
    // A missing FYLO counts as not male and so takes the second item of each group.
    const bool male = !fylo.isNull() && !fylo.isEmpty() && fylo.toBool();
    QString t = text;
    // The groups are resolved before the names are filled in, so a brace or backslash in the
    // company name is not read as part of a group.
    t = TextChooseOneInBrackets(t, male ? 1 : 2, QStringLiteral("{"), QStringLiteral("}"), QStringLiteral("\\"));
    t.replace(QStringLiteral("@COMPANYNAME"), companyName);
    t.replace(QStringLiteral("@SCHOOLYEAR"), schoolYear);
    return CrLfToCr(t);
}

QString ApplicationPlaceDate(const QString &text, const QDate &date)
{
    QString t = text;
    // MM must stay in upper case, the form in which Qt reads the month. A text without "@DATE"
    // comes back unchanged.
    return t.replace(QStringLiteral("@DATE"), date.toString(QStringLiteral("dd/MM/yyyy")));
}

ApplicationTexts ApplicationTextsGet(const Variant &fylo)
{
    ApplicationTexts t;
    // Titles from the company's row keep the default shown flags, even when blank; only titles
    // from the settings are hidden for being blank.
    if (SettingYes(QStringLiteral("ApplicationForm_UseFirmaTitles"))) {
        t.title1 = firmaField("NAME1");
        t.title2 = firmaField("NAME2");
    } else {
        t.title1 = settingText("ApplicationForm_Title1");
        t.title2 = settingText("ApplicationForm_Title2");
        t.title1Shown = !t.title1.trimmed().isEmpty();
        t.title2Shown = !t.title2.trimmed().isEmpty();
    }
    // The company name is NAME1 whichever titles were chosen, and the school year follows the
    // configured start date, not today's date.
    t.mainText = ApplicationMainText(settingText("ApplicationForm_MainText"), fylo, firmaField("NAME1"),
                                     SchoolYearOfDate(SchoolYearStartDateGet()));
    t.declaration = CrLfToCr(settingText("ApplicationForm_PersonalDataDeclaration"));
    t.placeDate = ApplicationPlaceDate(settingText("ApplicationFormPlaceDate"), platform::os::today());
    t.footer = CrLfToCr(settingText("ApplicationFormFooterLine"));
    return t;
}

bool LogoNameIsPlain(const QString &name)
{
    // Two dots in a row are refused anywhere, so "logo..jpg" fails as "../logo.jpg" does.
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QStringLiteral(".."));
}

std::optional<ApplicationLogo> ApplicationLogoFind()
{
    if (!SettingYes(QStringLiteral("ApplicationForm_LogoImageShow")))
        return std::nullopt;
    const QString name = settingText("ApplicationForm_LogoImageName");
    // The name only chooses a file of the pictures folder, never one elsewhere.
    if (name.trimmed().isEmpty() || !LogoNameIsPlain(name))
        return std::nullopt;
    QString folder = State().PicturesFolderPath;
    if (folder.isEmpty())
        return std::nullopt;
    const QString path = AppFileFind(name, folder, QStringLiteral("jpg,gif,bmp,wmf,emf,cur,ico,dib"));
    if (path.isEmpty() || !FileExists(Variant(path)))
        return std::nullopt;
    // An error in one conversion sets that measure alone to 0 and the others keep their values. A
    // missing setting also ends as 0, through SettingNumber.
    const auto twips = [](const char *setting) {
        try {
            return MmToTwips(Variant(SettingNumber(QString::fromLatin1(setting))));
        } catch (const platform::Error &) {
            return 0;  // beyond what a page holds
        }
    };
    return ApplicationLogo{path, QRect(twips("ApplicationForm_TopImageLeft"), twips("ApplicationForm_TopImageTop"),
                                       twips("ApplicationForm_TopImageWidth"), twips("ApplicationForm_TopImageHeight"))};
}

QList<QStringList> GridCellTexts(const CardGrid &grid)
{
    QList<QStringList> cells;
    for (int r = 0; r < grid.rows(); ++r) {
        QStringList row;
        for (int c = 0; c < grid.cols(); ++c)
            row.append(grid.text(r, c));
        cells.append(row);
    }
    return cells;
}

QString DebtsGridText(const QList<QStringList> &cells)
{
    // The longest row sets the count, so a short header does not cut off the rows below it.
    int columns = 0;
    for (const QStringList &row : cells)
        columns = std::max(columns, int(row.size()));
    QList<std::pair<int, int>> chosen;
    for (int c = 0; c < columns; ++c)
        if (c != kDebtIdColumn)
            chosen.append({c, 9});
    return gridText(cells, chosen, QStringLiteral("|"));
}

QString GeneralLessonsGridText(const QList<QStringList> &cells)
{
    // The widths add up to 73 and the seven separators to 14, so a full row has 87 characters and
    // stays within the 90-dash rule.
    return gridText(cells, {{3, 30}, {4, 12}, {5, 11}, {6, 5}, {7, 5}, {8, 5}, {9, 5}}, QStringLiteral("| "));
}

QString LessonListText(const QStringList &lessons)
{
    QString list;
    for (const QString &l : lessons)
        list += l + QStringLiteral(", ");
    // Every lesson adds two trailing characters, which are cut here: "A, B, " becomes "A, B". A
    // single blank name leaves only ", " and gives "" as well.
    return list.size() > 2 ? list.left(list.size() - 2) : QString();
}

QString LessonCardArgument(const LessonCardJob &job)
{
    // The values are told apart by their line alone, so order and count must not change, and the
    // "-" lines hold their places. For enrolment 42 the sixth line is "ETHSIA_ID=42".
    return QStringList{job.dataFolder,
                       job.branchDb,
                       QString::number(job.branchId),
                       QString::number(job.schoolId),
                       QStringLiteral("M_ETHSIA"),
                       QStringLiteral("ETHSIA_ID=") + QString::number(job.enrolmentId),
                       QStringLiteral("Varto_001"),
                       QStringLiteral("-"),
                       QStringLiteral("-"),
                       job.printer}
        .join(kCrLf);
}

}  // namespace varto
