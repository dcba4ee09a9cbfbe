// A user's terminal stays clean: the program started beside files whose
// names are written in scripts that need OpenType shaping writes nothing,
// because an installed font serves each of them.

#include "TessaralSession.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString Name = QStringLiteral("tessaral");

TEST(QuietStartTest, NamesInScriptsThatNeedShapingLeaveTheTerminalClean)
{
    TessaralSession session;
    ASSERT_TRUE(session.CopyExecutable(Name));
    // Devanagari, Bengali, Gurmukhi, Gujarati, Oriya, Tamil, Telugu,
    // Kannada, Malayalam, Sinhala, Syriac and Khmer.
    const char* const names[] = {"नमस्ते", "বাংলা", "ਪੰਜਾਬੀ", "ગુજરાતી", "ଓଡ଼ିଆ", "தமிழ்", "తెలుగు",
                                 "ಕನ್ನಡ", "മലയാളം", "සිංහල", "ܐܪܡܝܐ", "ខ្មែរ"};
    for (const char* name : names) {
        QFile file(session.PathOf(QString::fromUtf8(name) + QStringLiteral(".txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name;
    }
    ASSERT_TRUE(session.Start(Name));
    const auto window = session.WaitForMainWindow();
    ASSERT_TRUE(window) << session.Output().toStdString();
    // The rows are listed and painted before the window shows; one more
    // key round trip lets every pending paint happen.
    ASSERT_TRUE(session.Key(*window, {QStringLiteral("End")}));
    ASSERT_TRUE(session.Key(*window, {QStringLiteral("F12")}));
    EXPECT_EQ(session.WaitForExit(), std::optional<int>(0));
    const QString output = session.Output();
    EXPECT_FALSE(output.contains(QStringLiteral("OpenType support missing"))) << output.toStdString();
    EXPECT_EQ(output, QString()) << output.toStdString();
}

} // namespace
