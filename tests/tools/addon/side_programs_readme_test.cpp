// The README's "Side programs" tells how to start each side program: every program named there is
// built, and none of the ten is missing from it.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The program of each item of the section: the first word of its first `…`, without its folders.
QStringList sideProgramsOfReadme(const QString &readme)
{
    const qsizetype start = readme.indexOf(QStringLiteral("\n## Side programs\n"));
    if (start < 0)
        return {};
    const qsizetype end = readme.indexOf(QStringLiteral("\n## "), start + 1);
    const QString section = readme.mid(start, end < 0 ? -1 : end - start);
    QStringList programs;
    static const QRegularExpression item(QStringLiteral("\n- `([^`\\s]+)"));
    for (auto m = item.globalMatch(section); m.hasNext();)
        programs.append(m.next().captured(1).section(QLatin1Char('/'), -1));
    return programs;
}

TEST(SideProgramsReadme, NamesTheTenProgramsAndEachIsBuilt)
{
    QFile f(QStringLiteral(VARTO_README));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList programs = sideProgramsOfReadme(QString::fromUtf8(f.readAll()));
    for (const QString &program : programs) {
        const QFileInfo built(QCoreApplication::applicationDirPath() + QLatin1Char('/') + program);
        EXPECT_TRUE(built.isFile() && built.isExecutable()) << program.toStdString() << " is not in build/bin";
    }
    programs.sort();
    QStringList ten{QStringLiteral("VartoUpdate"), QStringLiteral("Novamo"),     QStringLiteral("Scanvelo"),
                    QStringLiteral("VartoUserRoles"), QStringLiteral("Addulo"),  QStringLiteral("Tabscope"),
                    QStringLiteral("Gradmend1"),  QStringLiteral("SUMRA"),       QStringLiteral("Pakfold"),
                    QStringLiteral("Glimbo01")};
    ten.sort();
    EXPECT_EQ(programs, ten);
}

}  // namespace
