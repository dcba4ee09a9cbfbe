#pragma once
// Runs a test in a new process of the test program with a mount namespace
// of its own, where the test may mount file systems (bind mounts, tmpfs)
// that no other process sees and that vanish when it ends. The test program
// starts afresh there (a forked copy of a running user interface would
// wait forever on threads the copy does not have), runs only that test and
// tells its result by its exit code; its failures show in the output.
//
//     TEST_F(Suite, Name)
//     {
//         if (!InPrivateMounts())
//             return RunWithPrivateMounts();
//         ... mounts, the case and its checks ...
//     }

#include "support/ChildProcess.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <vector>

namespace PrivateMounts {

// The exit code of a process that may not mount; the variable that tells
// the new process it runs with private mounts.
constexpr int NoMounts = 77;
constexpr const char* Variable = "TESSARAL_PRIVATE_MOUNTS";
// A test process of a loaded machine starts slowly: far below ctest's bound.
constexpr int WaitMs = 150000;

} // namespace PrivateMounts

inline bool InPrivateMounts()
{
    return std::getenv(PrivateMounts::Variable) != nullptr;
}

// In the test process: runs the current test in the new process and takes
// over its result, or skips the test where this machine does not let a
// process mount.
inline void RunWithPrivateMounts()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + '.' + test->name();
    // Everything the child needs is made before the fork: between fork and
    // exec only system calls are safe.
    const std::string marker = std::string(PrivateMounts::Variable) + "=1";
    std::vector<char*> environment;
    for (char** e = environ; *e; ++e)
        environment.push_back(*e);
    environment.push_back(const_cast<char*>(marker.c_str()));
    environment.push_back(nullptr);
    char* const arguments[] = {const_cast<char*>("test"), const_cast<char*>(filter.c_str()), nullptr};
    fflush(stdout);
    fflush(stderr);
    const pid_t child = fork();
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            _exit(PrivateMounts::NoMounts);
        execve("/proc/self/exe", arguments, environment.data());
        _exit(127);
    }
    const int result = child < 0 ? -1 : WaitForChild(child, PrivateMounts::WaitMs);
    if (result == PrivateMounts::NoMounts)
        GTEST_SKIP() << "mounting is not permitted here (a mount namespace of its own needs CAP_SYS_ADMIN)";
    EXPECT_EQ(result, 0) << "the test with private mounts failed: its output above says how";
}

// In the new process: a mount the system refuses after all ends the process
// as one that may not mount.
inline void RequireMount(bool Mounted)
{
    if (!Mounted) {
        fflush(stdout);
        _exit(PrivateMounts::NoMounts);
    }
}

// Shows the folder Source at Target (an existing folder).
inline bool BindMount(const QString& Source, const QString& Target)
{
    return mount(Source.toUtf8().constData(), Target.toUtf8().constData(), nullptr, MS_BIND, nullptr) == 0;
}

// Mounts an empty memory file system at Target (an existing folder).
inline bool MountTmpfs(const QString& Target)
{
    return mount("tessaral-test", Target.toUtf8().constData(), "tmpfs", 0, "size=1m") == 0;
}
