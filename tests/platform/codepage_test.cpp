/*
 * Converts text to the Windows and DOS Greek code pages and back, checking that what a page holds
 * survives the round trip and what it lacks becomes a question mark.
 */
#include "platform/os/codepage.h"

#include <gtest/gtest.h>

using namespace platform::os;

namespace {

TEST(CodePage, WindowsGreekRoundTripAndMissingCharacters)
{
    const QString greek = QStringLiteral("Καλημέρα ΆΈΉΊΌΎΏ ΐΰ ς €");
    const QByteArray b = toCodePage(greek, CodePage::Windows1253);
    // The page uses one byte for each character, the accented letters and the euro sign included.
    EXPECT_EQ(b.size(), greek.size());
    EXPECT_EQ(uchar(b.at(0)), 0xCA);  // Κ
    EXPECT_EQ(fromCodePage(b, CodePage::Windows1253), greek);
    // characters the page lacks become "?" and nothing aborts
    EXPECT_EQ(toCodePage(QStringLiteral("a中b😀c"), CodePage::Windows1253), QByteArray("a?b?c"));
    // every byte has a character and comes back as itself
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    EXPECT_EQ(toCodePage(fromCodePage(all, CodePage::Windows1253), CodePage::Windows1253), all);
    EXPECT_EQ(toCodePage(fromCodePage(all, CodePage::Dos737), CodePage::Dos737), all);
}

TEST(CodePage, DosGreek)
{
    const QByteArray b = toCodePage(QStringLiteral("ΑΩαω"), CodePage::Dos737);
    // Capitals and small letters lie in separate ranges, and ω stands apart from the other small
    // letters.
    EXPECT_EQ(b, QByteArray("\x80\x97\x98\xE0"));
    EXPECT_EQ(fromCodePage(b, CodePage::Dos737), QStringLiteral("ΑΩαω"));
    EXPECT_EQ(toCodePage(QStringLiteral("€"), CodePage::Dos737), QByteArray("?"));
}

}  // namespace
