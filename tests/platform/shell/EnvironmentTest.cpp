/*
 * Checks GetEnvironmentVariable against values set with setenv. Bytes that are not UTF-8 survive
 * the trip through FileNameFromBytes and back. Unset, empty and impossible names all give the
 * empty text, and lookups are case-sensitive. Each test unsets what it sets.
 */
#include "platform/shell/Environment.h"

#include "platform/rtl/FileName.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(EnvironmentTest, ValuesPassByteForByte)
{
    // A lone \xe9 is not valid UTF-8, while \xe2\x82\xac is the UTF-8 for the euro sign, so one
    // value holds both kinds.
    const QByteArray bytes("/home/ann/caf\xe9 \xe2\x82\xac");
    ASSERT_EQ(setenv("TESSARAL_TEST_VALUE", bytes.constData(), 1), 0);
    const QString value = GetEnvironmentVariable(QStringLiteral("TESSARAL_TEST_VALUE"));
    EXPECT_EQ(value, FileNameFromBytes(bytes));
    EXPECT_TRUE(value.endsWith(QStringLiteral(" \u20ac")));
    QByteArray back;
    ASSERT_TRUE(FileNameToBytes(value, back));
    EXPECT_EQ(back, bytes);
    unsetenv("TESSARAL_TEST_VALUE");
}

TEST(EnvironmentTest, UnsetAndImpossibleNamesGiveTheEmptyText)
{
    unsetenv("TESSARAL_TEST_UNSET");
    ASSERT_EQ(setenv("TESSARAL_TEST_EMPTY", "", 1), 0);
    // An empty name, a name holding '=', and a name with an embedded NUL cannot be set with
    // setenv. All of them must read like an unset variable.
    for (const QString& name : {QStringLiteral("TESSARAL_TEST_UNSET"), QStringLiteral("TESSARAL_TEST_EMPTY"), QString(),
                                QStringLiteral("A=B"), QStringLiteral("PATH\u0000")})
        EXPECT_EQ(GetEnvironmentVariable(name), QString()) << name.toStdString();
    unsetenv("TESSARAL_TEST_EMPTY");
}

TEST(EnvironmentTest, NamesAreCaseSensitive)
{
    ASSERT_EQ(setenv("TESSARAL_TEST_CASE", "upper", 1), 0);
    EXPECT_EQ(GetEnvironmentVariable(QStringLiteral("TESSARAL_TEST_CASE")), QStringLiteral("upper"));
    EXPECT_EQ(GetEnvironmentVariable(QStringLiteral("tessaral_test_case")), QString());
    unsetenv("TESSARAL_TEST_CASE");
}

} // namespace
