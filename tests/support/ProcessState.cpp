/*
 * Records the process-wide state a test can change and leave changed: the current folder,
 * environment, file mode mask, resource limits and signal dispositions. Differences compares two
 * records into readable lines. Restore takes a fresh record itself and writes back the variables,
 * limits and dispositions that differ from the one it restores.
 */
#include "ProcessState.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace {

// Every resource number from 0 up to below RLIM_NLIMITS is read, compared and restored.
constexpr int LimitCount = RLIM_NLIMITS;

// Qt's process launcher installs its child handler at the first start of a
// process and needs it for as long as the program runs; signals the
// sanitizers or the system reserve cannot be asked about or set.
bool Compared(int Signal)
{
    return Signal != SIGCHLD && Signal != SIGKILL && Signal != SIGSTOP;
}

QByteArray currentFolder()
{
    QByteArray path(PATH_MAX, '\0');
    // The buffer starts at PATH_MAX and doubles on each ERANGE; any other error gives a bracketed
    // marker in place of a path.
    while (!getcwd(path.data(), size_t(path.size()))) {
        if (errno != ERANGE)
            return QByteArray("<unreadable: ") + std::strerror(errno) + '>';
        path.resize(path.size() * 2);
    }
    // The rest of the buffer stays zero, so cutting at the first zero keeps only the path.
    path.truncate(int(std::strlen(path.constData())));
    return path;
}

// The handler, not the flags: the C library adds flags of its own to
// every disposition it sets.
bool sameAction(const struct sigaction& A, const struct sigaction& B)
{
    // A switch between sa_handler and sa_sigaction counts as a change; otherwise only the field in
    // use is compared.
    const bool infoA = A.sa_flags & SA_SIGINFO;
    const bool infoB = B.sa_flags & SA_SIGINFO;
    if (infoA != infoB)
        return false;
    return infoA ? A.sa_sigaction == B.sa_sigaction : A.sa_handler == B.sa_handler;
}

QByteArray describe(const struct sigaction& A)
{
    // Default and ignored are told apart only for plain handlers; anything with SA_SIGINFO is
    // called a handler.
    if (!(A.sa_flags & SA_SIGINFO) && A.sa_handler == SIG_DFL)
        return "default";
    if (!(A.sa_flags & SA_SIGINFO) && A.sa_handler == SIG_IGN)
        return "ignored";
    return "a handler";
}

QByteArray limitText(rlim_t Value)
{
    return Value == RLIM_INFINITY ? QByteArray("unlimited") : QByteArray::number(qulonglong(Value));
}

} // namespace

TProcessState TProcessState::Take()
{
    TProcessState state;
    state.FCurrentFolder = currentFolder();
    // Entries without '=' or with an empty name (equals at 0) are skipped; the value is everything
    // after the first '='.
    for (char** entry = environ; entry && *entry; ++entry) {
        const QByteArray line(*entry);
        const int equals = line.indexOf('=');
        if (equals > 0)
            state.FEnvironment[line.left(equals)] = line.mid(equals + 1);
    }
    // umask can only be read by setting it: setting 0 returns the old mask, which is put back at
    // once.
    state.FMask = umask(0);
    umask(state.FMask);
    state.FLimits.resize(LimitCount);
    for (int i = 0; i < LimitCount; ++i)
        getrlimit(i, &state.FLimits[size_t(i)]);
    state.FSignals.resize(NSIG);
    for (int i = 1; i < NSIG; ++i)
        if (Compared(i))
            state.FSignals[size_t(i)].Known = sigaction(i, nullptr, &state.FSignals[size_t(i)].Action) == 0;
    return state;
}

QStringList TProcessState::Differences(const TProcessState& Now) const
{
    QStringList differences;
    if (Now.FCurrentFolder != FCurrentFolder)
        differences << QStringLiteral("the current folder is %1, was %2")
                           .arg(QString::fromLocal8Bit(Now.FCurrentFolder), QString::fromLocal8Bit(FCurrentFolder));
    for (const auto& [name, value] : FEnvironment) {
        auto now = Now.FEnvironment.find(name);
        if (now == Now.FEnvironment.end())
            differences << QStringLiteral("the environment variable %1 is unset, was \"%2\"")
                               .arg(QString::fromLocal8Bit(name), QString::fromLocal8Bit(value));
        else if (now->second != value)
            differences << QStringLiteral("the environment variable %1 is \"%2\", was \"%3\"")
                               .arg(QString::fromLocal8Bit(name), QString::fromLocal8Bit(now->second),
                                    QString::fromLocal8Bit(value));
    }
    for (const auto& [name, value] : Now.FEnvironment)
        if (!FEnvironment.count(name))
            differences << QStringLiteral("the environment variable %1 is \"%2\", was unset")
                               .arg(QString::fromLocal8Bit(name), QString::fromLocal8Bit(value));
    // Masks are shown in octal, four digits with leading zeros, such as 0022.
    if (Now.FMask != FMask)
        differences << QStringLiteral("the file mode mask is %1, was %2").arg(Now.FMask, 4, 8, QLatin1Char('0')).arg(FMask, 4, 8, QLatin1Char('0'));
    for (int i = 0; i < LimitCount; ++i) {
        const rlimit& was = FLimits[size_t(i)];
        const rlimit& is = Now.FLimits[size_t(i)];
        if (was.rlim_cur != is.rlim_cur || was.rlim_max != is.rlim_max)
            differences << QStringLiteral("resource limit %1 is %2/%3, was %4/%5")
                               .arg(i)
                               .arg(QString::fromLatin1(limitText(is.rlim_cur)), QString::fromLatin1(limitText(is.rlim_max)),
                                    QString::fromLatin1(limitText(was.rlim_cur)), QString::fromLatin1(limitText(was.rlim_max)));
    }
    for (int i = 1; i < NSIG; ++i) {
        const TDisposition& was = FSignals[size_t(i)];
        const TDisposition& is = Now.FSignals[size_t(i)];
        // A signal whose disposition could not be read in either record is not compared.
        if (was.Known && is.Known && !sameAction(was.Action, is.Action))
            differences << QStringLiteral("signal %1 (%2) is %3, was %4")
                               .arg(i)
                               .arg(QString::fromLocal8Bit(strsignal(i)), QString::fromLatin1(describe(is.Action)),
                                    QString::fromLatin1(describe(was.Action)));
    }
    return differences;
}

void TProcessState::Restore() const
{
    if (chdir(FCurrentFolder.constData()) != 0) {
        // Only a folder removed meanwhile is refused; the test that removed
        // it has failed already.
    }
    // Compared with the present state, so changes made after Differences was called are undone
    // too.
    const TProcessState now = Take();
    // Variables that were not set at the start are removed first; then missing or changed ones get
    // their old value back.
    for (const auto& [name, value] : now.FEnvironment)
        if (!FEnvironment.count(name))
            unsetenv(name.constData());
    for (const auto& [name, value] : FEnvironment) {
        auto is = now.FEnvironment.find(name);
        if (is == now.FEnvironment.end() || is->second != value)
            setenv(name.constData(), value.constData(), 1);
    }
    // The mask is set back unconditionally, since reading it would change it anyway.
    umask(FMask);
    for (int i = 0; i < LimitCount; ++i) {
        const rlimit& was = FLimits[size_t(i)];
        const rlimit& is = now.FLimits[size_t(i)];
        // The soft and hard limits are written back together from the recorded state.
        if (was.rlim_cur != is.rlim_cur || was.rlim_max != is.rlim_max)
            setrlimit(i, &was);
    }
    for (int i = 1; i < NSIG; ++i) {
        const TDisposition& was = FSignals[size_t(i)];
        const TDisposition& is = now.FSignals[size_t(i)];
        // Only dispositions both records could read are reinstated, with their recorded flags.
        if (was.Known && is.Known && !sameAction(was.Action, is.Action))
            sigaction(i, &was.Action, nullptr);
    }
}
