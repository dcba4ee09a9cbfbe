// Make Dir from the keyboard: F7, a name typed into the prompt, Enter, and
// the folder is on disk beside the executable.

#include "TessaralSession.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const QString Name = QStringLiteral("tessaral");
const QString PromptTitle = QStringLiteral("New directory");

bool IsFolder(const QByteArray& path)
{
    struct stat status;
    return stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Presses F7 in the main window, types text into the prompt and answers it
// with Enter, then waits until the folder at path (the system's bytes) is
// there and ends the program with F12.
void MakeDir(TessaralSession& session, const TWindowInfo& window, const QString& text, const QByteArray& path)
{
    ASSERT_TRUE(session.Key(window, {QStringLiteral("F7")}));
    const auto prompt = session.WaitForWindow(PromptTitle, [](const TWindowInfo&) { return true; });
    ASSERT_TRUE(prompt) << session.Output().toStdString();
    ASSERT_TRUE(session.Type(*prompt, text));
    ASSERT_TRUE(session.Key(*prompt, {QStringLiteral("Return")}));
    EXPECT_TRUE(TessaralSession::WaitUntil([&] { return IsFolder(path); }));
    EXPECT_TRUE(session.WaitForWindow(QStringLiteral("Tessaral"), [&](const TWindowInfo& w) { return w.Id == window.Id; }));
    ASSERT_TRUE(session.Key(window, {QStringLiteral("F12")}));
    EXPECT_EQ(session.WaitForExit(), std::optional<int>(0)) << session.Output().toStdString();
}

class MakeDirTest : public ::testing::TestWithParam<bool> {};

// Make Dir works before the file list has had a click, and after one.
TEST_P(MakeDirTest, TheTypedNameWithoutItsBlanksBecomesAFolderBesideTheExecutable)
{
    TessaralSession session;
    ASSERT_TRUE(session.CopyExecutable(Name));
    ASSERT_TRUE(session.Start(Name));
    const auto window = session.WaitForMainWindow();
    ASSERT_TRUE(window) << session.Output().toStdString();
    if (GetParam()) {
        // Into the file list, below the header rows.
        ASSERT_TRUE(session.Click(*window, window->Width / 2, window->Height / 2));
    }
    MakeDir(session, *window, QStringLiteral("  Fresh folder  "), session.FolderBytes() + "/Fresh folder");
    EXPECT_FALSE(QFileInfo::exists(session.PathOf(QStringLiteral("  Fresh folder  "))));
}

INSTANTIATE_TEST_SUITE_P(FileList, MakeDirTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Clicked" : "NotClicked"); });

// The program lists the folder it finds itself in by the system's bytes, so a
// folder name that is not UTF-8 still takes the new folder and the database.
TEST(MakeDirInFolderNotUtf8Test, TheFolderAndTheDatabaseGoBesideTheExecutable)
{
    const QByteArray folder = "caf\xe9-\xff";
    TessaralSession session;
    ASSERT_TRUE(session.CopyExecutableBehindLink(folder, Name));
    ASSERT_TRUE(session.Start(Name));
    const auto window = session.WaitForMainWindow();
    ASSERT_TRUE(window) << session.Output().toStdString();
    const QByteArray place = session.FolderBytes() + '/' + folder;
    MakeDir(session, *window, QStringLiteral("made"), place + "/made");
    struct stat status;
    EXPECT_EQ(stat((place + "/quillon.abs").constData(), &status), 0);
}

} // namespace
