#include "OrdinaryUser.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// A test program's start under the sanitizers on a loaded machine is
// included; far below ctest's limit.
constexpr int WaitMs = 120000;

// Set in the child's environment: it must have no capabilities left.
constexpr const char* HeldVariable = "TESSARAL_TEST_HELD_TO_PERMISSIONS";

void FailInChild(const char* What)
{
    const char* reason = std::strerror(errno);
    for (const char* part : {"dropping the capabilities: ", What, ": ", reason, "\n"})
        [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, part, std::strlen(part));
    _exit(126);
}

// In the forked child, before it starts the test program: an empty bounding
// set, so that the program started gets no capability either (root's
// programs get those of the bounding set), and empty effective, permitted,
// inheritable and ambient sets. Only system calls: the child of a program
// with threads may call nothing that takes a lock.
void DropCapabilities()
{
    for (int cap = 0; cap < 64; ++cap)
        if (prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0 && errno != EINVAL)
            FailInChild("bounding set");
    if (prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) != 0 && errno != EINVAL)
        FailInChild("ambient set");
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capset, &header, none) != 0)
        FailInChild("capset");
}

} // namespace

bool PermissionsBind()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return geteuid() != 0;
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        if (data[CAP_TO_INDEX(cap)].effective & CAP_TO_MASK(cap))
            return false;
    return true;
}

bool RerunAsOrdinaryUser()
{
    const bool child = qEnvironmentVariableIsSet(HeldVariable);
    if (PermissionsBind())
        return false;
    if (child) {
        ADD_FAILURE() << "the test's child program still has the capabilities that pass permission checks";
        return true;
    }
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QString::fromUtf8(test->test_suite_name()) + u'.' + QString::fromUtf8(test->name());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(HeldVariable), QStringLiteral("1"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setChildProcessModifier(DropCapabilities);
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + name});
    if (!process.waitForFinished(WaitMs)) {
        process.kill();
        process.waitForFinished(WaitMs);
        ADD_FAILURE() << "without capabilities, " << name.toStdString() << " did not end within " << WaitMs / 1000
                      << " s:\n"
                      << process.readAll().toStdString();
        return true;
    }
    const QByteArray output = process.readAll();
    // A pass, not a skip nor an empty selection.
    const bool passed = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0
        && output.contains("[  PASSED  ] 1 test.");
    EXPECT_TRUE(passed) << "without capabilities:\n" << output.toStdString();
    return true;
}
