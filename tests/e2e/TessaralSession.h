#pragma once
// One run of the real browser: a copy of the executable in a folder of its
// own, a private X server, the program on it, and keys and clicks sent
// through the X server as a user's would be. Every wait is bounded; the
// destructor ends whatever is still running.

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include "support/TemporaryFolder.h"

#include <functional>
#include <optional>
#include <vector>

struct TWindowInfo {
    QString Id;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

class TessaralSession {
public:
    // Long enough for a loaded machine; only a hang exceeds it.
    static constexpr int WaitMs = 30000;

    TessaralSession();
    ~TessaralSession();
    TessaralSession(const TessaralSession&) = delete;
    TessaralSession& operator=(const TessaralSession&) = delete;

    // The folder that holds the copy of the executable.
    QString Folder() const { return FFolder.path(); }
    QString PathOf(const QString& name) const { return FFolder.filePath(name); }

    // Copies the built executable into the folder under name.
    bool CopyExecutable(const QString& name);
    // Copies it into the subfolder whose name is the system's bytes folder
    // (any bytes, UTF-8 or not), reached through the link name in the
    // folder; the program sees the subfolder as its own.
    bool CopyExecutableBehindLink(const QByteArray& folder, const QString& name);
    // The system's bytes of the folder's path.
    QByteArray FolderBytes() const;
    // Starts the X server, unless a run before has, and then the copy
    // named name. Password, when given, becomes the database password of
    // the run; otherwise the built-in one applies.
    bool Start(const QString& name, const std::optional<QString>& password = std::nullopt);

    // Starts the X server, unless a run before has, and a small window
    // manager on it that frames each window with a border of border pixels
    // on every side and tells the frame's size as desktops do; returns once
    // it manages the screen.
    bool StartWindowManager(int border);

    // The visible top-level windows whose title is exactly title.
    std::vector<TWindowInfo> Windows(const QString& title);
    // Waits until a visible window titled title satisfies accept.
    std::optional<TWindowInfo> WaitForWindow(const QString& title,
                                             const std::function<bool(const TWindowInfo&)>& accept);
    // The main window: titled "Tessaral" and at least as large as its form.
    std::optional<TWindowInfo> WaitForMainWindow();

    // Gives the window the keyboard focus, then sends the keys (xdotool
    // key names, e.g. "F12", "Return") or types the text.
    bool Key(const TWindowInfo& window, const QStringList& keys);
    bool Type(const TWindowInfo& window, const QString& text);
    // A left click at x, y of the window.
    bool Click(const TWindowInfo& window, int x, int y);
    // What the screen shows of the window now; a null image when the
    // screen cannot be read.
    QImage Screenshot(const TWindowInfo& window) const;

    // Waits until condition holds.
    static bool WaitUntil(const std::function<bool()>& condition);
    // Waits for the program to end and gives its exit code; nothing when it
    // does not end or ends by a signal.
    std::optional<int> WaitForExit();
    bool Running() const;
    // What the program wrote, for failure messages.
    QString Output() const;

private:
    bool StartDisplay();
    // Starts the X server unless it runs, and checks that it answers.
    bool DisplayReady();
    // The window that _NET_SUPPORTING_WM_CHECK names on the window (the
    // root window when empty); nothing when it names none.
    std::optional<QString> SupportingWindow(const QString& window);
    // Writes what failed to start, the display and the logs of the X
    // server and the window manager to the test's output; false.
    bool ReportFailure(const QString& what) const;
    // Runs the X client program with args on the display; its output, or
    // nothing when it fails.
    std::optional<QString> Tool(const QString& program, const QStringList& args);
    std::optional<QString> XDoTool(const QStringList& args);
    bool Focus(const TWindowInfo& window);
    static void Stop(QProcess& process);

    TTemporaryFolder FFolder;
    TTemporaryFolder FRuntime;
    QString FDisplay;
    QProcess FServer;
    QProcess FWindowManager;
    QProcess FProgram;
};
