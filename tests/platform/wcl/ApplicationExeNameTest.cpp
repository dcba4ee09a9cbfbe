#include "support/ChildProcess.h"

#include "platform/rtl/FileName.h"
#include "platform/rtl/ParamStr.h"
#include "platform/wcl/TApplication.h"

#include <QFile>
#include <QFileInfo>
#include "support/TemporaryFolder.h"
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace {

// Set by the test below for the copy of this program it starts: the file
// that receives the copy's executable name as the system's bytes.
const char* const ReportVariable = "TESSARAL_TEST_EXENAME_REPORT";

TEST(ApplicationExeNameTest, IsTheExecutablesPathAsTheSystemReportsIt)
{
    const QString name = Application->ExeName();
    EXPECT_EQ(name, ParamStr(0));
    EXPECT_TRUE(name.startsWith(QLatin1Char('/')));
    const QString report = qEnvironmentVariable(ReportVariable);
    if (report.isEmpty())
        return;
    QByteArray bytes;
    ASSERT_TRUE(FileNameToBytes(name, bytes));
    QFile out(report);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

// Runs the program at path (given as the system's bytes) with args and
// returns its exit status, or -1 when it does not end in time.
int RunAndWait(const QByteArray& path, const std::vector<QByteArray>& args)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.constData()));
    for (const QByteArray& a : args)
        argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, path.constData(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return WaitForChild(pid);
}

// A copy of this program in a folder whose name is not UTF-8 runs the test
// above and reports the name it sees.
TEST(ApplicationExeNameTest, KeepsEveryByteOfAFolderNameThatIsNotUtf8)
{
    TTemporaryFolder dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray root = QFile::encodeName(QFileInfo(dir.path()).canonicalFilePath());
    const QByteArray folder = root + "/caf\xe9-\xff";
    const QByteArray copy = folder + "/copy";
    ASSERT_EQ(mkdir(folder.constData(), 0700), 0);

    QFile self(ParamStr(0));
    ASSERT_TRUE(self.open(QIODevice::ReadOnly));
    const QByteArray program = self.readAll();
    FILE* out = fopen(copy.constData(), "wb");
    ASSERT_NE(out, nullptr);
    const size_t written = fwrite(program.constData(), 1, size_t(program.size()), out);
    fclose(out);
    ASSERT_EQ(written, size_t(program.size()));
    ASSERT_EQ(chmod(copy.constData(), 0700), 0);

    const QString report = dir.filePath(QStringLiteral("report"));
    qputenv(ReportVariable, QFile::encodeName(report));
    const int status = RunAndWait(copy, {"--gtest_filter=ApplicationExeNameTest.IsTheExecutablesPathAsTheSystemReportsIt"});
    qunsetenv(ReportVariable);

    EXPECT_EQ(status, 0);
    QFile reported(report);
    ASSERT_TRUE(reported.open(QIODevice::ReadOnly));
    EXPECT_EQ(reported.readAll(), copy);
}

} // namespace
