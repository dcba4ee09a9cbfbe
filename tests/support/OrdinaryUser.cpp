#include "OrdinaryUser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include "TemporaryFolder.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A test program's start under the sanitizers on a loaded machine is
// included; far below ctest's limit.
constexpr int WaitMs = 120000;

} // namespace

bool RerunAsOrdinaryUser()
{
    if (geteuid() != 0)
        return false;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QString::fromUtf8(test->test_suite_name()) + u'.' + QString::fromUtf8(test->name());
    const passwd* user = getpwnam(OrdinaryTestUser);
    if (!user) {
        ADD_FAILURE() << "there is no user " << OrdinaryTestUser << " to run " << name.toStdString()
                      << " as; scripts/add-test-user makes it";
        return true;
    }
    // A home, runtime and temporary folder of the user's own: the
    // superuser's are closed to it.
    TTemporaryFolder scratch;
    const QString runtime = scratch.filePath(QStringLiteral("runtime"));
    const bool prepared = scratch.isValid() && QDir().mkdir(runtime)
        && chown(QFile::encodeName(scratch.path()).constData(), user->pw_uid, user->pw_gid) == 0
        && chown(QFile::encodeName(runtime).constData(), user->pw_uid, user->pw_gid) == 0
        && chmod(QFile::encodeName(runtime).constData(), 0700) == 0;
    if (!prepared) {
        ADD_FAILURE() << "no folder for " << OrdinaryTestUser << " in " << QDir::tempPath().toStdString();
        return true;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        env.remove(QLatin1String(folder));
    env.insert(QStringLiteral("HOME"), scratch.path());
    env.insert(QStringLiteral("TMPDIR"), scratch.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=%1").arg(user->pw_uid), QStringLiteral("--regid=%1").arg(user->pw_gid),
                 QStringLiteral("--clear-groups"), QStringLiteral("--"), QCoreApplication::applicationFilePath(),
                 QStringLiteral("--gtest_filter=") + name});
    if (!child.waitForFinished(WaitMs)) {
        child.kill();
        child.waitForFinished(WaitMs);
        ADD_FAILURE() << "as " << OrdinaryTestUser << ", " << name.toStdString() << " did not end within "
                      << WaitMs / 1000 << " s:\n"
                      << child.readAll().toStdString();
        return true;
    }
    const QByteArray output = child.readAll();
    // A pass, not a skip nor an empty selection.
    const bool passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
        && output.contains("[  PASSED  ] 1 test.");
    EXPECT_TRUE(passed) << "as " << OrdinaryTestUser << ":\n" << output.toStdString();
    return true;
}
