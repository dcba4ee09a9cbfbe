#include "platform/shell/ShellExecute.h"

#include "platform/rtl/FileName.h"
#include "platform/rtl/FilePath.h"
#include "platform/rtl/PrivateEnvironment.h"

#include <QRegularExpression>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr intptr_t Started = 33;

bool IsFolder(const QByteArray& sysPath)
{
    struct stat status;
    return stat(sysPath.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

// xdg-open in the first absolute folder of PATH that holds it as a runnable
// file. Empty and relative entries, which would mean the current folder, are
// skipped.
QByteArray FindLauncher()
{
    const char* path = std::getenv("PATH");
    if (!path)
        return QByteArray();
    for (const QByteArray& dir : QByteArray(path).split(':')) {
        if (!dir.startsWith('/'))
            continue;
        const QByteArray candidate = dir + (dir.endsWith('/') ? "" : "/") + "xdg-open";
        struct stat status;
        if (stat(candidate.constData(), &status) == 0 && S_ISREG(status.st_mode) &&
            access(candidate.constData(), X_OK) == 0)
            return candidate;
    }
    return QByteArray();
}

// The launcher's argument for File, or an error code.
intptr_t Target(const QString& file, const QString& directory, QByteArray& argument)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*:"));
    if (file.isEmpty())
        return SE_ERR_FNF;
    if (!file.startsWith(QLatin1Char('/')) && scheme.match(file).hasMatch()) {
        const QUrl url(file, QUrl::TolerantMode);
        if (!url.isValid())
            return SE_ERR_FNF;
        argument = url.toEncoded();
        return 0;
    }
    QString path = file;
    if (!path.startsWith(QLatin1Char('/')))
        path = ExpandFileName(directory.isEmpty() ? path : IncludeTrailingPathDelimiter(directory) + path);
    struct stat status;
    if (!FileNameToBytes(path, argument) || stat(argument.constData(), &status) != 0)
        return SE_ERR_FNF;
    return 0;
}

// Runs the launcher in a grandchild that nobody waits for, so it neither
// becomes a zombie nor is tied to this process. A pipe closed on exec tells
// whether the launcher started: it stays empty on success and carries the
// error code otherwise. Between fork and exec only async-signal-safe calls
// are made, as this process has other threads.
intptr_t SpawnDetached(const QByteArray& launcher, const QByteArray& argument, const QByteArray& workDir)
{
    char* argv[] = {const_cast<char*>(launcher.constData()), const_cast<char*>(argument.constData()), nullptr};
    // Made before the fork: the child may only make async-signal-safe calls.
    std::vector<char*> environment = EnvironmentForChildren(environ);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return SE_ERR_OOM;
    const pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return SE_ERR_OOM;
    }
    if (child == 0) {
        auto fail = [&](intptr_t code) {
            [[maybe_unused]] ssize_t n = write(report[1], &code, sizeof code);
            _exit(127);
        };
        const pid_t grandchild = fork();
        if (grandchild < 0)
            fail(SE_ERR_OOM);
        if (grandchild > 0)
            _exit(0);
        setsid();
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (!workDir.isEmpty() && chdir(workDir.constData()) != 0)
            fail(SE_ERR_PNF);
        // Only the standard streams and the report pipe go along.
        if (report[1] > 3)
            close_range(3, unsigned(report[1] - 1), 0);
        close_range(unsigned(report[1] + 1), ~0U, 0);
        execve(argv[0], argv, environment.data());
        fail(SE_ERR_NOASSOC);
    }
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    intptr_t code = 0;
    ssize_t n;
    while ((n = read(report[0], &code, sizeof code)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    return n == 0 ? Started : n == ssize_t(sizeof code) ? code : SE_ERR_OOM;
}

} // namespace

intptr_t ShellExecuteW(HWND, const QString& Operation, const QString& File, const QString& Parameters,
                       const QString& Directory, int)
{
    if (!(Operation.isEmpty() || Operation.compare(QLatin1String("open"), Qt::CaseInsensitive) == 0) ||
        !Parameters.isEmpty())
        return SE_ERR_NOASSOC;
    QByteArray workDir;
    if (!Directory.isEmpty() && (!FileNameToBytes(Directory, workDir) || !IsFolder(workDir)))
        return SE_ERR_PNF;
    QByteArray argument;
    if (const intptr_t error = Target(File, Directory, argument))
        return error;
    const QByteArray launcher = FindLauncher();
    if (launcher.isEmpty())
        return SE_ERR_NOASSOC;
    return SpawnDetached(launcher, argument, workDir);
}
