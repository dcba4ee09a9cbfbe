/*
 * Checks that KindCodeText writes each kind as decimal text that KindCodeOf reads back unchanged.
 */
#include "app/FileListRows.h"

#include <gtest/gtest.h>

#include <QString>

TEST(KindCodeText, IsTheDecimalTextTheKindIsReadBackFrom)
{
    const struct {
        int32_t kind;
        const char* text;
    } cases[] = {{0, "0"}, {1, "1"}, {2, "2"}, {3, "3"}, {10, "10"}, {-1, "-1"}};
    for (const auto& c : cases) {
        const QString text = KindCodeText(c.kind);
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.kind;
        // No case is -7, so the fallback would show a failed read.
        EXPECT_EQ(KindCodeOf(text, -7), c.kind) << c.kind;
    }
}
