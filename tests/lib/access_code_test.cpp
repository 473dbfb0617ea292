#include "lib/access_code.h"

#include "platform/os/installation.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(AccessCode, HashIsKeyedStableAndNeverTheCode)
{
    QTemporaryDir root;
    qputenv("VARTO_REGISTRY_ROOT", root.path().toUtf8());
    const QString h = varto::AccessCodeHash(QStringLiteral("1234"));
    EXPECT_TRUE(varto::AccessCodeIsHashed(h));
    EXPECT_FALSE(h.contains(QStringLiteral("1234")));
    EXPECT_EQ(varto::AccessCodeHash(QStringLiteral(" 1234 ")), h) << "trimmed as typed codes are";
    EXPECT_EQ(varto::AccessCodeHash(QStringLiteral("αβγ")), varto::AccessCodeHash(QStringLiteral("ΑΒΓ")));
    EXPECT_NE(varto::AccessCodeHash(QStringLiteral("1235")), h);
    EXPECT_TRUE(varto::AccessCodeMatches(QStringLiteral("1234"), h));
    EXPECT_FALSE(varto::AccessCodeMatches(QStringLiteral("1235"), h));
    EXPECT_FALSE(varto::AccessCodeMatches(QStringLiteral("1234"), QStringLiteral("1234")))
        << "a code kept in the clear never matches";
    EXPECT_EQ(platform::os::installationSetting(QStringLiteral("Database/AccessCodeKey")).size(), 64);
    qunsetenv("VARTO_REGISTRY_ROOT");
}

}  // namespace
