#include "TessaralSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The main window's client area as its form gives it.
constexpr int MainWidth = 1214;
constexpr int MainHeight = 671;

constexpr int StepMs = 50;
constexpr int ToolMs = 10000;

} // namespace

TessaralSession::TessaralSession()
{
    // Into files, so that no full pipe ever blocks a writer.
    FServer.setStandardErrorFile(FRuntime.filePath(QStringLiteral("server.log")));
    FProgram.setProcessChannelMode(QProcess::MergedChannels);
    FProgram.setStandardOutputFile(FRuntime.filePath(QStringLiteral("program.log")));
}

TessaralSession::~TessaralSession()
{
    Stop(FProgram);
    Stop(FWindowManager);
    // Asked to end, the server removes its lock file and socket, which a
    // server started later would otherwise have to find stale.
    FServer.terminate();
    FServer.waitForFinished(ToolMs);
    Stop(FServer);
}

void TessaralSession::Stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished(ToolMs);
}

bool TessaralSession::CopyExecutable(const QString& name)
{
    return FFolder.isValid() && QFile::copy(QStringLiteral(TESSARAL_EXECUTABLE), PathOf(name));
}

QByteArray TessaralSession::FolderBytes() const
{
    return QFile::encodeName(Folder());
}

bool TessaralSession::CopyExecutableBehindLink(const QByteArray& folder, const QString& name)
{
    QFile self(QStringLiteral(TESSARAL_EXECUTABLE));
    if (!FFolder.isValid() || !self.open(QIODevice::ReadOnly))
        return false;
    const QByteArray program = self.readAll();
    const QByteArray dir = FolderBytes() + '/' + folder;
    const QByteArray copy = dir + '/' + QFile::encodeName(name);
    if (mkdir(dir.constData(), 0700) != 0)
        return false;
    FILE* out = fopen(copy.constData(), "wb");
    if (!out)
        return false;
    const bool written = fwrite(program.constData(), 1, size_t(program.size()), out) == size_t(program.size());
    return fclose(out) == 0 && written && chmod(copy.constData(), 0700) == 0
        && symlink(copy.constData(), QFile::encodeName(PathOf(name)).constData()) == 0;
}

bool TessaralSession::StartDisplay()
{
    // The server picks a free display number and writes it to its output
    // once it accepts clients, so that runs side by side, from this checkout
    // or another, never meet on one display. It keeps serving when its last
    // client leaves (by default it resets then, and a program starting at
    // that moment cannot connect). It keeps its screen in a file of the
    // runtime folder, from which screenshots are read.
    FServer.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                                           QStringLiteral("-fbdir"), FRuntime.path(),
                                           QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                           QStringLiteral("-screen"), QStringLiteral("0"),
                                           QStringLiteral("1600x1200x24"), QStringLiteral("-dpi"),
                                           QStringLiteral("96")});
    if (!FServer.waitForStarted(ToolMs))
        return ReportFailure(QStringLiteral("Xvfb did not start"));
    QByteArray number;
    const bool ready = WaitUntil([&] {
        FServer.waitForReadyRead(StepMs);
        number += FServer.readAllStandardOutput();
        return number.contains('\n') || FServer.state() == QProcess::NotRunning;
    });
    number = number.trimmed();
    if (!ready || number.isEmpty())
        return ReportFailure(QStringLiteral("Xvfb named no display"));
    FDisplay = QLatin1Char(':') + QString::fromLatin1(number);
    return true;
}

bool TessaralSession::DisplayReady()
{
    if (FServer.state() == QProcess::NotRunning && !StartDisplay())
        return false;
    // Any request answered proves that a client can connect.
    if (!XDoTool({QStringLiteral("getdisplaygeometry")}))
        return ReportFailure(QStringLiteral("the X server does not answer"));
    return true;
}

std::optional<QString> TessaralSession::SupportingWindow(const QString& window)
{
    const QStringList where = window.isEmpty() ? QStringList{QStringLiteral("-root")}
                                               : QStringList{QStringLiteral("-id"), window};
    const std::optional<QString> text
        = Tool(QStringLiteral("xprop"), where + QStringList{QStringLiteral("-notype"),
                                                            QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    // "_NET_SUPPORTING_WM_CHECK: window id # 0x20000c", or "not found."
    static const QRegularExpression id(QStringLiteral("window id # (0x[0-9a-fA-F]+)"));
    const QRegularExpressionMatch match = text ? id.match(*text) : QRegularExpressionMatch();
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

bool TessaralSession::StartWindowManager(int border)
{
    if (!FRuntime.isValid() || FWindowManager.state() != QProcess::NotRunning)
        return false;
    if (!DisplayReady())
        return false;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), FDisplay);
    FWindowManager.setProcessEnvironment(env);
    FWindowManager.setProcessChannelMode(QProcess::MergedChannels);
    FWindowManager.setStandardOutputFile(FRuntime.filePath(QStringLiteral("wm.log")));
    // The server has no text fonts; the cursor font is always there.
    FWindowManager.start(QStringLiteral("evilwm"), {QStringLiteral("-fn"), QStringLiteral("cursor"),
                                                    QStringLiteral("-bw"), QString::number(border)});
    if (!FWindowManager.waitForStarted(ToolMs))
        return ReportFailure(QStringLiteral("evilwm did not start"));
    // Its process running is not yet its managing the screen: a window
    // manager says it does by a window of its own named on the root window
    // that names itself in turn.
    const bool managing = WaitUntil([&] {
        const std::optional<QString> window = SupportingWindow(QString());
        return (window && SupportingWindow(*window) == window) || FWindowManager.state() == QProcess::NotRunning;
    });
    if (!managing || FWindowManager.state() == QProcess::NotRunning)
        return ReportFailure(QStringLiteral("evilwm does not manage the screen"));
    return true;
}

bool TessaralSession::Start(const QString& name, const std::optional<QString>& password)
{
    if (!FRuntime.isValid() || Running())
        return false;
    if (!DisplayReady())
        return false;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), FDisplay);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), FRuntime.path());
    // A plain X session: no desktop environment names itself.
    for (const char* desktop : {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                "GNOME_DESKTOP_SESSION_ID"})
        env.remove(QLatin1String(desktop));
    env.remove(QStringLiteral("TESSARAL_DB_PASSWORD"));
    if (password)
        env.insert(QStringLiteral("TESSARAL_DB_PASSWORD"), *password);
    FProgram.setProcessEnvironment(env);
    FProgram.setWorkingDirectory(Folder());
    FProgram.start(PathOf(name), {});
    if (!FProgram.waitForStarted(ToolMs))
        return ReportFailure(QStringLiteral("the program did not start"));
    return true;
}

bool TessaralSession::ReportFailure(const QString& what) const
{
    // On the test's output, for whoever reads why a run failed.
    QString server = FServer.state() != QProcess::NotRunning ? QStringLiteral("running")
        : FServer.exitStatus() == QProcess::NormalExit
        ? QStringLiteral("ended with exit code %1").arg(FServer.exitCode())
        : QStringLiteral("ended by a signal");
    QString report = QStringLiteral("%1 (display \"%2\", Xvfb %3)\n").arg(what, FDisplay, server);
    for (const char* log : {"server.log", "wm.log"}) {
        QFile file(FRuntime.filePath(QLatin1String(log)));
        if (file.open(QIODevice::ReadOnly))
            report += QStringLiteral("--- %1:\n%2").arg(QLatin1String(log), QString::fromLocal8Bit(file.readAll()));
    }
    fprintf(stderr, "%s\n", qPrintable(report));
    fflush(stderr);
    return false;
}

std::optional<QString> TessaralSession::XDoTool(const QStringList& args)
{
    return Tool(QStringLiteral("xdotool"), args);
}

std::optional<QString> TessaralSession::Tool(const QString& program, const QStringList& args)
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), FDisplay);
    tool.setProcessEnvironment(env);
    tool.start(program, args);
    if (!tool.waitForFinished(ToolMs)) {
        Stop(tool);
        return std::nullopt;
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(tool.readAllStandardOutput());
}

std::vector<TWindowInfo> TessaralSession::Windows(const QString& title)
{
    std::vector<TWindowInfo> windows;
    // No window found is a failure of the search, and an empty list here.
    const std::optional<QString> shell
        = XDoTool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                   QLatin1Char('^') + title + QLatin1Char('$'), QStringLiteral("getwindowgeometry"),
                   QStringLiteral("--shell"), QStringLiteral("%@")});
    if (!shell)
        return windows;
    for (const QString& line : shell->split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString key = line.section(QLatin1Char('='), 0, 0);
        const QString value = line.section(QLatin1Char('='), 1);
        if (key == QStringLiteral("WINDOW"))
            windows.push_back(TWindowInfo{value, 0, 0, 0, 0});
        else if (windows.empty())
            continue;
        else if (key == QStringLiteral("X"))
            windows.back().X = value.toInt();
        else if (key == QStringLiteral("Y"))
            windows.back().Y = value.toInt();
        else if (key == QStringLiteral("WIDTH"))
            windows.back().Width = value.toInt();
        else if (key == QStringLiteral("HEIGHT"))
            windows.back().Height = value.toInt();
    }
    return windows;
}

std::optional<TWindowInfo> TessaralSession::WaitForWindow(const QString& title,
                                                          const std::function<bool(const TWindowInfo&)>& accept)
{
    std::optional<TWindowInfo> found;
    WaitUntil([&] {
        for (const TWindowInfo& window : Windows(title))
            if (accept(window)) {
                found = window;
                return true;
            }
        // A program that has ended shows nothing more.
        return !Running();
    });
    return found;
}

std::optional<TWindowInfo> TessaralSession::WaitForMainWindow()
{
    return WaitForWindow(QStringLiteral("Tessaral"), [](const TWindowInfo& w) {
        return w.Width >= MainWidth && w.Height >= MainHeight;
    });
}

bool TessaralSession::Focus(const TWindowInfo& window)
{
    // Without a window manager the pointer decides nothing once the focus
    // is set explicitly; the pointer is moved in as well, as a user's is.
    return XDoTool({QStringLiteral("mousemove"), QStringLiteral("--window"), window.Id,
                    QString::number(window.Width / 2), QString::number(window.Height / 2)})
        && XDoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window.Id});
}

bool TessaralSession::Key(const TWindowInfo& window, const QStringList& keys)
{
    return Focus(window) && XDoTool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"),
                                                QStringLiteral("50")} + keys);
}

bool TessaralSession::Type(const TWindowInfo& window, const QString& text)
{
    return Focus(window) && XDoTool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50"), text});
}

bool TessaralSession::Click(const TWindowInfo& window, int x, int y)
{
    return XDoTool({QStringLiteral("mousemove"), QStringLiteral("--window"), window.Id, QString::number(x),
                    QString::number(y), QStringLiteral("click"), QStringLiteral("1")})
        .has_value();
}

QImage TessaralSession::Screenshot(const TWindowInfo& window) const
{
    // The server's screen file: an XWD header of big-endian 32-bit fields,
    // its colour map, then the pixels in the server's own order.
    QFile screen(FRuntime.filePath(QStringLiteral("Xvfb_screen0")));
    if (!screen.open(QIODevice::ReadOnly))
        return QImage();
    const QByteArray data = screen.readAll();
    constexpr int Fields = 25;
    if (data.size() < Fields * 4)
        return QImage();
    auto field = [&](int i) {
        const auto* b = reinterpret_cast<const unsigned char*>(data.constData()) + 4 * i;
        return qint64(b[0]) << 24 | qint64(b[1]) << 16 | qint64(b[2]) << 8 | qint64(b[3]);
    };
    const qint64 headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7);
    const qint64 bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
    constexpr qint64 ColourSize = 12;
    const qint64 pixels = headerSize + colours * ColourSize;
    if (bitsPerPixel != 32 || byteOrder != 0 || pixels + bytesPerLine * height > data.size())
        return QImage();
    // Little-endian 32-bit pixels 0xXXRRGGBB are Qt's RGB32 on this machine.
    const QImage whole(reinterpret_cast<const uchar*>(data.constData() + pixels), int(width), int(height),
                       qsizetype(bytesPerLine), QImage::Format_RGB32);
    return whole.copy(window.X, window.Y, window.Width, window.Height);
}

bool TessaralSession::WaitUntil(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > WaitMs)
            return false;
        QThread::msleep(StepMs);
    }
    return true;
}

std::optional<int> TessaralSession::WaitForExit()
{
    if (FProgram.state() != QProcess::NotRunning && !FProgram.waitForFinished(WaitMs))
        return std::nullopt;
    if (FProgram.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return FProgram.exitCode();
}

bool TessaralSession::Running() const
{
    return FProgram.state() != QProcess::NotRunning;
}

QString TessaralSession::Output() const
{
    QFile log(FRuntime.filePath(QStringLiteral("program.log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
}
