#pragma once
// Two programs handing out numbers from one counter at the same time: this test program and a
// copy of it in a second process, 500 numbers each unless the test asks for another count. The
// child's part is a DISABLED_ test that calls TakeNumbersInChild; the parent's test calls
// NumbersOfTwoPrograms with that test's name.

#include "core_state_fixture.h"

#include <QStringList>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>

namespace testsupport {

inline constexpr int kNumbersEach = 500;

// In the child: works on the parent's data folder, takes its numbers and prints them.
inline void TakeNumbersInChild(const std::function<qint64()> &take, int each = kNumbersEach)
{
    CoreStateTest::PointStateAt(qEnvironmentVariable("VARTO_CHILD_DATA"));
    std::cout << "ready" << std::endl;
    QStringList got;
    for (int i = 0; i < each; ++i)
        got.append(QString::number(take()));
    std::cout << "numbers " << got.join(QLatin1Char(',')).toStdString() << std::endl;
}

// Every number that both programs took, sorted; empty (with the failure reported) when the child
// did not run through.
inline QList<qint64> NumbersOfTwoPrograms(const QString &childTest, const std::function<qint64()> &take,
                                          int each = kNumbersEach)
{
    ChildTest child(childTest, {{QStringLiteral("VARTO_CHILD_DATA"), varto::State().DataFolderPath}});
    if (!child.waitForLine(QStringLiteral("ready"))) {
        ADD_FAILURE() << child.output().toStdString();
        return {};
    }
    QList<qint64> all;
    for (int i = 0; i < each; ++i)
        all.append(take());
    if (!child.waitForLine(QStringLiteral("numbers "), 60000)) {
        ADD_FAILURE() << child.output().toStdString();
        return {};
    }
    const QString line = child.output().section(QStringLiteral("numbers "), -1).section(QLatin1Char('\n'), 0, 0);
    if (!child.finish()) {
        ADD_FAILURE() << child.output().toStdString();
        return {};
    }
    for (const QString &n : line.split(QLatin1Char(',')))
        all.append(n.toLongLong());
    std::sort(all.begin(), all.end());
    return all;
}

// True when the numbers are 1 to twice the numbers each program took, each once.
inline ::testing::AssertionResult EachNumberOnce(const QList<qint64> &sorted, int each = kNumbersEach)
{
    if (sorted.size() != 2 * each)
        return ::testing::AssertionFailure() << sorted.size() << " numbers";
    for (int i = 0; i < sorted.size(); ++i)
        if (sorted.at(i) != i + 1)
            return ::testing::AssertionFailure() << "numbers handed out twice or skipped near " << i + 1;
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport
