#pragma once
// Two processes in step: a forked child that runs a body and exits with its
// result, and one-way signals between the processes. Every wait is bounded,
// so a test that goes wrong fails instead of hanging.

#include "BoundedWait.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <functional>
#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// One signal from one process to another; made before the fork.
class TProcessSignal {
public:
    static constexpr int WaitMs = WaitLimitMs;

    TProcessSignal()
    {
        if (pipe(FPipe) != 0)
            FPipe[0] = FPipe[1] = -1;
    }
    ~TProcessSignal()
    {
        close(FPipe[0]);
        close(FPipe[1]);
    }
    TProcessSignal(const TProcessSignal&) = delete;
    TProcessSignal& operator=(const TProcessSignal&) = delete;

    void Send() const
    {
        const char c = 1;
        [[maybe_unused]] const ssize_t n = write(FPipe[1], &c, 1);
    }
    // Whether the signal came within WaitMs.
    bool Wait() const
    {
        pollfd p{FPipe[0], POLLIN, 0};
        int rc;
        while ((rc = poll(&p, 1, WaitMs)) < 0 && errno == EINTR) {
        }
        char c;
        return rc == 1 && read(FPipe[0], &c, 1) == 1;
    }

private:
    int FPipe[2];
};

// Runs Body in a forked child that exits with Body's result, without
// unwinding or running the parent's clean-up; -1 when the fork fails.
inline pid_t RunInChild(const std::function<int()>& Body)
{
    const pid_t child = fork();
    if (child == 0) {
        int result = 99;
        try {
            result = Body();
        } catch (const std::exception& e) {
            // For the test's output: what ended the child.
            fprintf(stderr, "child %d: %s\n", int(getpid()), e.what());
        } catch (...) {
        }
        _exit(result);
    }
    return child;
}

// The child's exit code; -1 when it ended by a signal or did not end
// within WaitMs on the monotonic clock (it is then killed): on a loaded
// machine each pause between looks lasts longer than asked.
inline int WaitForChild(pid_t Child, int WaitMs = TProcessSignal::WaitMs)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(WaitMs);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(Child, &status, WNOHANG);
        if (done == Child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (done < 0)
            return -1;
        if (std::chrono::steady_clock::now() >= limit)
            break;
        usleep(10000);
    }
    kill(Child, SIGKILL);
    waitpid(Child, nullptr, 0);
    return -1;
}
