/*
 * Tests Format with %s and %d: arguments fill the specifiers in order and %% gives a percent sign.
 * A type mismatch, too few arguments, a lone trailing % or any other specifier raises
 * EConvertError.
 */
#include "support/PrintQString.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

#include <gtest/gtest.h>

TEST(Format, FillsStringAndIntegerSpecifiersInOrder)
{
    EXPECT_EQ(Format(u"List index out of bounds (%d)"_qs, {5}), u"List index out of bounds (5)");
    EXPECT_EQ(Format(u"Rename \"%s\" to"_qs, {QStringLiteral("a.txt")}), u"Rename \"a.txt\" to");
    EXPECT_EQ(Format(u"%s has %d items, 100%%"_qs, {QStringLiteral("x"), -3}), u"x has -3 items, 100%");
    EXPECT_EQ(Format(u"no specifiers"_qs, {}), u"no specifiers");
}

TEST(Format, MismatchedOrMissingArgumentsRaiseConvertError)
{
    EXPECT_THROW(Format(u"%d"_qs, {QStringLiteral("text")}), EConvertError);
    EXPECT_THROW(Format(u"%s"_qs, {1}), EConvertError);
    EXPECT_THROW(Format(u"%s %s"_qs, {QStringLiteral("one")}), EConvertError);
    EXPECT_THROW(Format(u"trailing %"_qs, {}), EConvertError);
    EXPECT_THROW(Format(u"%x"_qs, {1}), EConvertError);
}
