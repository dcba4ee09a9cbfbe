/*
 * Checks that exceptions carry their message, platform class name and error code, and that
 * assertions name their source file and line. It also checks that TSet maps ordinal n to bit n,
 * and that the base TPersistent::Assign refuses.
 */
#include "support/PrintQString.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/TPersistent.h"
#include "platform/rtl/TSet.h"

#include <gtest/gtest.h>

TEST(Exception, CarriesMessageAndPlatformClassName)
{
    try {
        throw EListError(QStringLiteral("List index out of bounds (5)"));
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"List index out of bounds (5)");
        EXPECT_EQ(e.ClassName(), u"EListError");
        // what() gives the same message as narrow text.
        EXPECT_STREQ(e.what(), "List index out of bounds (5)");
    }
    EFOpenError open(QStringLiteral("x"));
    EXPECT_NE(dynamic_cast<EStreamError*>(&open), nullptr);
    EInOutError io(QStringLiteral("Access denied"), 13);
    EXPECT_EQ(io.ErrorCode(), 13);
}

TEST(Exception, AssertionNamesSourceFileAndLine)
{
    int line = 0;
    try {
        // The next line holds the assertion, so the message must end with that line's number.
        // FAIL() runs only if nothing is thrown.
        line = __LINE__ + 1;
        TESSARAL_ASSERT(1 + 1 == 3);
        FAIL();
    } catch (const EAssertionFailed& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("ExceptionTest.cpp"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral("line %1)").arg(line))) << e.Message().toStdString();
    }
}

namespace {
enum TOpt { oA, oB, oC, oD };
class TThing : public TPersistent {
public:
    QString ClassName() const override { return QStringLiteral("TThing"); }
};
} // namespace

TEST(TSet, BitNIsOrdinalN)
{
    TSet<TOpt> s{oA, oC};
    // oA is bit 0 and oC is bit 2, which gives 0b101.
    EXPECT_EQ(s.ToBits(), 0b101u);
    EXPECT_TRUE(s.Contains(oC));
    EXPECT_FALSE(s.Contains(oB));
    s += oD;
    s -= oA;
    EXPECT_EQ(s, (TSet<TOpt>{oC, oD}));
    // * intersects the two sets, and <= tests for a subset.
    EXPECT_EQ((s * TSet<TOpt>{oD, oB}), TSet<TOpt>{oD});
    EXPECT_TRUE(TSet<TOpt>{oC} <= s);
    EXPECT_FALSE(TSet<TOpt>{oA} <= s);
    EXPECT_TRUE(TSet<TOpt>{}.Empty());
}

TEST(TPersistent, BaseAssignRaisesConvertError)
{
    TThing a, b;
    try {
        a.Assign(&b);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), u"Cannot assign a TThing to a TThing");
    }
}
