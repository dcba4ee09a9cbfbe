/*
 * Checks that ShellExecuteW hands a file, folder or link to the desktop launcher found on PATH as
 * exactly one argument, and that it reports bad requests with SE_ERR codes. SetUp writes an
 * executable xdg-open script into a temporary bin folder and puts that folder first on PATH.
 * TearDown restores PATH. Each Open call points TESSARAL_OPEN_LOG at a fresh log name, calls
 * ShellExecuteW and waits for the script's record to appear. It then splits the record at its NUL
 * bytes into the working folder followed by the arguments.
 */
#include "platform/shell/ShellExecute.h"

#include "platform/rtl/FileName.h"
#include "support/BoundedWait.h"

#include <QDir>
#include <QFile>
#include "support/TemporaryFolder.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace {

// A stand-in for the desktop's launcher, first on PATH: it records its
// working folder and its arguments, each ending in a NUL, in the file that
// TESSARAL_OPEN_LOG names, which appears whole once the launcher has run.
class ShellExecuteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every later step writes inside the temporary folder, so the test stops at once if the
        // folder could not be made.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("bin")));
        // The blank in 'sub folder' lets the folder test also cover a name that a shell would
        // split.
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("files/sub folder")));
        QFile launcher(dir.filePath(QStringLiteral("bin/xdg-open")));
        ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
        // The script writes to '$log.part' and only then renames it, so the waiting test never
        // reads a half-written record. printf with '%s\0' keeps each field byte for byte,
        // including newlines and bytes that are not UTF-8.
        launcher.write("#!/bin/sh\n"
                       "log=\"$TESSARAL_OPEN_LOG\"\n"
                       "{ printf '%s\\0' \"$(pwd)\"; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } > \"$log.part\"\n"
                       "mv \"$log.part\" \"$log\"\n");
        launcher.close();
        // The owner execute bit is what lets the script be run as a program.
        ASSERT_TRUE(launcher.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        savedPath = qgetenv("PATH");
        // Prepending puts this script ahead of any other launcher on the machine's PATH; savedPath
        // keeps the old value for TearDown.
        qputenv("PATH", QFile::encodeName(dir.filePath(QStringLiteral("bin"))) + ":" + savedPath);
    }
    void TearDown() override
    {
        // TearDown runs even after a failed test, so later tests in the same process see the
        // original PATH and no leftover log variable.
        qputenv("PATH", savedPath);
        qunsetenv("TESSARAL_OPEN_LOG");
    }

    // This is the files folder in the byte form that the launcher records paths in.
    QByteArray Files() const { return QFile::encodeName(dir.filePath(QStringLiteral("files"))); }

    // Opens File and returns what the launcher received: its working
    // folder, then its arguments.
    QList<QByteArray> Open(const QString& file, const QString& directory = QString(),
                           const QString& operation = QStringLiteral("open"))
    {
        // A numbered log per call (launch-1, launch-2, ...) keeps a record from an earlier call
        // from being taken for this one's.
        const QString log = dir.filePath(QStringLiteral("launch-%1").arg(++launches));
        qputenv("TESSARAL_OPEN_LOG", QFile::encodeName(log));
        // Results of 32 and below are error codes such as SE_ERR_FNF; only larger values mean the
        // launcher was started.
        const intptr_t result = ShellExecuteW(nullptr, operation, file, QString(), directory, SW_SHOWNORMAL);
        EXPECT_GT(result, 32) << file.toStdString();
        if (result <= 32)
            return {};
        // The launcher runs detached; wait until it has written its record.
        if (!WaitUntil([&] { return QFile::exists(log); }, "the launcher to run for " + file.toStdString()))
            return {};
        QFile record(log);
        if (!record.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "the launcher's record for " << file.toStdString() << " cannot be read";
            return {};
        }
        // For example, the record 'D\0F\0' splits into 'D', 'F' and an empty last piece, which
        // removeLast drops, leaving two fields.
        QList<QByteArray> fields = record.readAll().split('\0');
        fields.removeLast(); // after the final NUL
        return fields;
    }

    QByteArray CreateFile(const QByteArray& name)
    {
        // The name is joined as raw bytes, so blanks, quotes, newlines and bytes that are not
        // UTF-8 reach the file system unchanged.
        const QByteArray path = Files() + "/" + name;
        // fopen takes the bytes as they are, so a name such as 'caf\xe9 not utf-8' is created byte
        // for byte.
        FILE* file = fopen(path.constData(), "w");
        EXPECT_NE(file, nullptr) << path.constData();
        if (file)
            fclose(file);
        return path;
    }

    TTemporaryFolder dir;
    QByteArray savedPath;
    // Counts Open calls so that each call gets its own numbered log.
    int launches = 0;
};

TEST_F(ShellExecuteTest, TheLauncherReceivesTheFileAsItsOneArgument)
{
    // Each name tries a different way an argument could be misread: shell quoting and command
    // substitution, leading dashes read as options, a byte that is not UTF-8, and an embedded
    // newline.
    const QByteArray names[] = {
        "plain.txt",
        "blanks and 'quotes' \"double\" $(touch injected); `touch injected2` & | > <.txt",
        "-rf",
        "--help",
        "caf\xe9 not utf-8",
        "line\nbreak",
    };
    for (const QByteArray& name : names) {
        SCOPED_TRACE(name.constData());
        const QByteArray path = CreateFile(name);
        const QList<QByteArray> received = Open(FileNameFromBytes(path));
        // The two fields are the working folder and then one argument; a name split into pieces
        // would give more fields.
        ASSERT_EQ(received.size(), 2);
        EXPECT_EQ(received[1], path);
    }
    // Had any name passed through a shell, '$(touch injected)' or the backquoted command would
    // have created these files in the current folder or the files folder.
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("injected"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("files/injected"))));
}

TEST_F(ShellExecuteTest, AFolderAndARelativeNameAreOpenedByTheirFullPath)
{
    // A folder path with a blank comes through unchanged, as one argument.
    QList<QByteArray> received = Open(FileNameFromBytes(Files() + "/sub folder"));
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[1], Files() + "/sub folder");

    CreateFile("-n");
    // A relative '-n' with a working folder makes the launcher run in that folder and receive the
    // absolute path, so its argument starts with '/' rather than '-'.
    received = Open(QStringLiteral("-n"), FileNameFromBytes(Files()));
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[0], Files()); // the working folder
    EXPECT_EQ(received[1], Files() + "/-n");
}

TEST_F(ShellExecuteTest, LinksArePassedAsUrls)
{
    // Each case pairs a link with the exact bytes the launcher should get. The scheme is
    // lower-cased and blanks are percent-encoded, while '&', ';' and '?' stay as written.
    const struct {
        const char* link;
        const char* received;
    } cases[] = {
        {"MailTo:ann@example.com?subject=Question about Quillon",
         "mailto:ann@example.com?subject=Question%20about%20Quillon"},
        {"mailto:?subject=Question about Quillon", "mailto:?subject=Question%20about%20Quillon"},
        {"https://example.com/a?b=1&c=2;rm -rf", "https://example.com/a?b=1&c=2;rm%20-rf"},
        {"http://example.com/", "http://example.com/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const QList<QByteArray> received = Open(QString::fromUtf8(c.link));
        ASSERT_EQ(received.size(), 2);
        EXPECT_EQ(received[1], QByteArray(c.received));
    }
}

TEST_F(ShellExecuteTest, FailuresAreReportedWithoutStartingTheLauncher)
{
    // The file exists, so each failing case below fails for its own reason and not because the
    // file is missing.
    const QString existing = FileNameFromBytes(CreateFile("present.txt"));
    // An empty name or a name with an embedded NUL counts as a missing file. A missing working
    // folder gives SE_ERR_PNF. An operation other than open, or any parameters, gives
    // SE_ERR_NOASSOC.
    const struct {
        const char* name;
        QString operation, file, parameters, directory;
        intptr_t result;
    } cases[] = {
        {"missing file", QStringLiteral("open"), dir.filePath(QStringLiteral("files/missing.txt")), {}, {}, SE_ERR_FNF},
        {"empty name", QStringLiteral("open"), QString(), {}, {}, SE_ERR_FNF},
        {"name with NUL", QStringLiteral("open"), existing + QChar(0), {}, {}, SE_ERR_FNF},
        {"missing working folder", QStringLiteral("open"), existing, {}, dir.filePath(QStringLiteral("nowhere")),
         SE_ERR_PNF},
        {"other operation", QStringLiteral("print"), existing, {}, {}, SE_ERR_NOASSOC},
        {"parameters", QStringLiteral("open"), existing, QStringLiteral("--x"), {}, SE_ERR_NOASSOC},
    };
    // The log points at a name that no Open call uses, so a record from an unexpected launch
    // cannot be taken for a later Open's record.
    qputenv("TESSARAL_OPEN_LOG", QFile::encodeName(dir.filePath(QStringLiteral("unexpected"))));
    for (const auto& c : cases)
        EXPECT_EQ(ShellExecuteW(nullptr, c.operation, c.file, c.parameters, c.directory, SW_SHOW), c.result) << c.name;
    // The operation may also be left empty, or written in another case.
    for (const QString& operation : {QString(), QStringLiteral("Open")}) {
        // An empty operation and 'Open' both act as 'open': the launcher runs and receives the
        // file.
        const QList<QByteArray> received = Open(existing, QString(), operation);
        ASSERT_EQ(received.size(), 2);
        EXPECT_EQ(received[1], QFile::encodeName(existing));
    }
}

TEST_F(ShellExecuteTest, WithoutALauncherOnPathNothingIsAssociated)
{
    const QString existing = FileNameFromBytes(CreateFile("present.txt"));
    // The current folder (an empty or relative PATH entry) is never searched.
    const QString current = QDir::currentPath();
    // With bin as the current folder, the launcher sits under the empty entries and the relative
    // 'bin' entry of the PATH below.
    ASSERT_TRUE(QDir::setCurrent(dir.filePath(QStringLiteral("bin"))));
    // '::bin:' holds two empty entries and one relative entry. The only absolute entry, the files
    // folder, has no launcher.
    qputenv("PATH", "::bin:" + QFile::encodeName(dir.filePath(QStringLiteral("files"))));
    EXPECT_EQ(ShellExecuteW(nullptr, QStringLiteral("open"), existing, QString(), QString(), SW_SHOW), SE_ERR_NOASSOC);
    qunsetenv("PATH");
    // With PATH unset there is no list to search, and the answer is still SE_ERR_NOASSOC.
    EXPECT_EQ(ShellExecuteW(nullptr, QStringLiteral("open"), existing, QString(), QString(), SW_SHOW), SE_ERR_NOASSOC);
    // This restores the working folder that later tests expect.
    ASSERT_TRUE(QDir::setCurrent(current));
}

} // namespace
