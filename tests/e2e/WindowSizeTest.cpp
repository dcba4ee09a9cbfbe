// The main window's size under a window manager: the client area asked for,
// grown only as far as the smallest outer size, frame included, requires.

#include "TessaralSession.h"

#include <gtest/gtest.h>

namespace {

const QString Name = QStringLiteral("tessaral");
// The smallest outer size of the main window.
constexpr int MinOuterWidth = 1230;
constexpr int MinOuterHeight = 710;

TEST(WindowSizeTest, TheWindowWithItsFrameStartsAtTheSmallestOuterSize)
{
    // A frame of 4 pixels each side, narrower than the 8 and 39 that the
    // client area of 1214 by 671 leaves: the minimum decides.
    const int border = 4;
    TessaralSession session;
    ASSERT_TRUE(session.CopyExecutable(Name));
    ASSERT_TRUE(session.StartWindowManager(border)) << "evilwm did not start";
    ASSERT_TRUE(session.Start(Name));
    ASSERT_TRUE(session.WaitForMainWindow()) << session.Output().toStdString();
    const auto framed = session.WaitForWindow(QStringLiteral("Tessaral"), [&](const TWindowInfo& w) {
        return w.Width + 2 * border == MinOuterWidth && w.Height + 2 * border == MinOuterHeight;
    });
    const std::vector<TWindowInfo> windows = session.Windows(QStringLiteral("Tessaral"));
    ASSERT_TRUE(framed) << "client area " << (windows.empty() ? 0 : windows.front().Width) << " x "
                        << (windows.empty() ? 0 : windows.front().Height) << "; "
                        << session.Output().toStdString();
    ASSERT_TRUE(session.Key(*framed, {QStringLiteral("F12")}));
    EXPECT_EQ(session.WaitForExit(), std::optional<int>(0)) << session.Output().toStdString();
    EXPECT_EQ(session.Output(), QString()) << "the program wrote to the terminal";
}

} // namespace
