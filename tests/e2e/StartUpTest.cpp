// The program started as a user starts it: its window, the bookmark database
// beside it, and Exit.

#include "TessaralSession.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const QString DatabaseName = QStringLiteral("quillon.abs");

struct StartUpCase {
    const char* ExecutableName;
    bool MakesDatabase;
};

void PrintTo(const StartUpCase& c, std::ostream* os)
{
    *os << c.ExecutableName;
}

class StartUpTest : public ::testing::TestWithParam<StartUpCase> {};

TEST_P(StartUpTest, ShowsTheWindowSetsUpTheDatabaseAsItsNameSaysAndExitsOnF12)
{
    const QString name = QString::fromUtf8(GetParam().ExecutableName);
    TessaralSession session;
    ASSERT_TRUE(session.CopyExecutable(name));
    ASSERT_TRUE(session.Start(name)) << "Xvfb or the program did not start";

    const auto window = session.WaitForMainWindow();
    ASSERT_TRUE(window) << session.Output().toStdString();
    const QString database = session.PathOf(DatabaseName);
    if (GetParam().MakesDatabase) {
        EXPECT_TRUE(TessaralSession::WaitUntil([&] { return QFileInfo::exists(database); }));
    }

    ASSERT_TRUE(session.Key(*window, {QStringLiteral("F12")}));
    EXPECT_EQ(session.WaitForExit(), std::optional<int>(0)) << session.Output().toStdString();

    // A user's terminal stays clean: no font, theme or platform warnings.
    EXPECT_EQ(session.Output(), QString()) << session.Output().toStdString();

    // Exit has run the show handler's set-up to its end: the file is there
    // exactly when the name asks for it.
    EXPECT_EQ(QFileInfo::exists(database), GetParam().MakesDatabase);
    if (GetParam().MakesDatabase) {
        // Encrypted: no plain database header.
        QFile file(database);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_GT(file.size(), 0);
        EXPECT_FALSE(file.read(16).startsWith("SQLite format 3"));
    }
}

// "quillon" in any letter case is the one name that does without the
// database; the Windows name with its suffix is an ordinary name here.
INSTANTIATE_TEST_SUITE_P(Names, StartUpTest,
                         ::testing::Values(StartUpCase{"tessaral", true}, StartUpCase{"quillon.exe", true},
                                           StartUpCase{"quillon", false}, StartUpCase{"Quillon", false},
                                           StartUpCase{"QUILLON", false}),
                         [](const auto& info) {
                             QString name = QString::fromUtf8(info.param.ExecutableName);
                             name.replace(QLatin1Char('.'), QLatin1Char('_'));
                             return name.toStdString();
                         });

// Each start in a folder whose name is not UTF-8 finds the database the
// first one made: no error box, and F12 ends the program.
TEST(StartUpInFolderNotUtf8Test, EveryStartFindsTheDatabase)
{
    const QByteArray folder = "caf\xe9-\xff";
    const QString name = QStringLiteral("tessaral");
    TessaralSession session;
    ASSERT_TRUE(session.CopyExecutableBehindLink(folder, name));
    const QByteArray database = session.FolderBytes() + '/' + folder + '/' + "quillon.abs";
    struct stat first {};
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(session.Start(name));
        const auto window = session.WaitForMainWindow();
        ASSERT_TRUE(window) << session.Output().toStdString();
        for (const TWindowInfo& w : session.Windows(QStringLiteral("Tessaral")))
            EXPECT_EQ(w.Id, window->Id) << "a box besides the main window";
        ASSERT_TRUE(session.Key(*window, {QStringLiteral("F12")}));
        ASSERT_EQ(session.WaitForExit(), std::optional<int>(0)) << session.Output().toStdString();
        struct stat now {};
        ASSERT_EQ(stat(database.constData(), &now), 0);
        if (start == 1)
            first = now;
        EXPECT_EQ(now.st_ino, first.st_ino);
    }
}

} // namespace
