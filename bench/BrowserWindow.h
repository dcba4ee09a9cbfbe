#pragma once
// The browser's main window as the program's start builds it, for the
// benchmarks that drive it, and the event-loop helpers they share: waiting
// until a widget has painted, pressing a key through the event queue, and
// the longest stretch during which no input would have been handled.

#include "app/FileViewForm.h"
#include "app/UDmData.h"
#include "app/USFTP.h"
#include "platform/wcl/TApplication.h"
#include "treelist/TDetachedItems.h"
#include "treelist/TreeListView.h"

#include "BenchSummary.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <initializer_list>

namespace bench {

// What every benchmark program starts with: the Qt application, under the
// offscreen platform unless another is asked for, and the platform's
// application object initialised as the browser's start does.
class Program {
public:
    Program(int& argc, char** argv)
        : Argc(argc)
        , Argv(argv)
        , App(argc, argv)
    {
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
        Application->Initialize();
        Application->SetTitle(QStringLiteral("Tessaral"));
    }

    // A benchmark of Tessaral and its peer side by side: each of its
    // repetitions runs once, timed by hand (Tessaral's time as the
    // iteration's, the peer's in a counter).
    struct Paired {
        const char* Name;
        void (*Run)(benchmark::State&);
        // Fewer for a task that takes many seconds a repetition.
        int Repetitions = kRepetitions;
    };

    // Runs the benchmarks the command line selects, reporting to Reporter.
    void Run(SummaryReporter& reporter, std::initializer_list<Paired> benchmarks)
    {
        for (const Paired& b : benchmarks)
            benchmark::RegisterBenchmark(b.Name, b.Run)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(1)
                ->Repetitions(b.Repetitions);
        benchmark::Initialize(&Argc, Argv);
        benchmark::RunSpecifiedBenchmarks(&reporter);
    }

    ~Program() { benchmark::Shutdown(); }

    // Reports a fixture that could not be made; the program's exit code.
    static int Fail(const char* what)
    {
        std::fprintf(stderr, "cannot make %s\n", what);
        return 1;
    }

private:
    struct OffscreenPlatform {
        OffscreenPlatform()
        {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    };
    OffscreenPlatform Platform;
    int& Argc;
    char** Argv;
    QApplication App;
};

// The temporary folder of a program's fixtures, removed with all it holds
// at the end.
struct FixtureRoot {
    QTemporaryDir Dir;
    QString Path(const char* name) const { return QDir::cleanPath(Dir.path()) + QLatin1Char('/') + QLatin1String(name); }
};

// Counts the paint events of a widget and notes when the last one ended:
// it sends each paint event on itself (through the widget's other filters,
// such as a scroll area's for its viewport), so that it sees the end.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget)
        : Widget(widget)
    {
        widget->installEventFilter(this);
    }
    ~PaintCounter() override { Widget->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != Widget || event->type() != QEvent::Paint || Forwarding)
            return false;
        Forwarding = true;
        QCoreApplication::sendEvent(Widget, event);
        Forwarding = false;
        if (++Paints == 1)
            FirstPainted = Now();
        LastPainted = Now();
        return true;
    }

    // Handles events until the widget has painted once more than Before
    // (at most Timeout seconds); whether it did.
    bool WaitForPaint(int before, double timeout = 30) const
    {
        const double end = Now() + timeout;
        while (Paints <= before && Now() < end)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return Paints > before;
    }

    // After work that began at Start and has returned: handles events until
    // the widget paints (or, when no paint comes within a moment, the work
    // painted its last before it returned); the time the last paint since
    // Start ended, or -1 when there was none.
    double PaintedSince(double start)
    {
        WaitForPaint(Paints, 0.3);
        return LastPainted >= start ? LastPainted : -1;
    }

    QWidget* Widget;
    int Paints = 0;
    double FirstPainted = 0;
    double LastPainted = 0;

private:
    bool Forwarding = false;
};

// Presses and releases Key on Widget through the event queue, as the window
// system delivers a key, and handles events until the widget has painted
// the outcome.
inline bool PressKeyAndWaitForPaint(QWidget* widget, PaintCounter& paints, Qt::Key key)
{
    const int before = paints.Paints;
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
    return paints.WaitForPaint(before);
}

// Handles events until the rows a listing or a Search took out of their
// list are freed (they are freed a piece at a time between messages).
inline void FreeTakenOutRows()
{
    while (TDetachedItems::Pending())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The longest stretch without event handling while it runs: a precise
// timer ticks every 5 ms, and the longest time from the start to the first
// tick, between two ticks or from the last tick to the end is that stretch;
// on the clock, and in the processor time of the thread handling events
// (what the stretch costs, whatever else the machine runs meanwhile).
class InputGapMeter {
public:
    InputGapMeter()
    {
        Timer.setTimerType(Qt::PreciseTimer);
        Timer.setInterval(5);
        QObject::connect(&Timer, &QTimer::timeout, [this] { Tick(); });
    }
    void Start()
    {
        Longest = 0;
        LongestCpu = 0;
        Last = Now();
        LastCpu = ThreadCpu();
        Timer.start();
    }
    // The longest stretch on the clock, in seconds.
    double Stop()
    {
        Tick();
        Timer.stop();
        return Longest;
    }
    // The longest stretch in processor time, in seconds, once stopped.
    double LongestProcessorTime() const { return LongestCpu; }

private:
    static double ThreadCpu()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    }
    void Tick()
    {
        const double now = Now();
        Longest = std::max(Longest, now - Last);
        Last = now;
        const double cpu = ThreadCpu();
        LongestCpu = std::max(LongestCpu, cpu - LastCpu);
        LastCpu = cpu;
    }
    QTimer Timer;
    double Last = 0;
    double Longest = 0;
    double LastCpu = 0;
    double LongestCpu = 0;
};

// The main window built as the program's start builds it (data module, main
// window, viewer and log window; explorer mode, caption, the first run of
// the show handler), shown and active, with the bookmark database's folder
// in a temporary folder of its own.
struct TessaralWindow {
    QTemporaryDir dbDir;

    TessaralWindow()
    {
        Application->CreateForm(DMData);
        DMData->MYAPPPATH = dbDir.path() + QLatin1Char('/');
        Application->CreateForm(FrmSFTP);
        Application->CreateForm(fmFileView);
        FrmSFTP->IsExplorer = true;
        FrmSFTP->SetCaption(QStringLiteral("Tessaral"));
        FrmSFTP->FormShow(Application);
        FrmSFTP->Show();
        QApplication::setActiveWindow(FrmSFTP->Widget());
        QApplication::processEvents();
    }

    ~TessaralWindow() { Free(); }

    // Frees the windows and the data module a start made.
    static void Free()
    {
        delete fmFileView;
        fmFileView = nullptr;
        delete FrmSFTP;
        FrmSFTP = nullptr;
        delete DMData;
        DMData = nullptr;
        QApplication::processEvents();
    }

    TessaralWindow(const TessaralWindow&) = delete;
    TessaralWindow& operator=(const TessaralWindow&) = delete;

    TTreeListView* View() const { return FrmSFTP->FileViewLocalNew; }
    QWidget* ViewWidget() const { return View()->Widget(); }

    // Lists Folder as a double click or the folder line does.
    void List(const QString& folder) { FrmSFTP->OpenLocalDir(folder, QString()); }

    int Rows() const { return View()->Items()->Count(); }
    int Width() const { return View()->Width(); }
    int Height() const { return View()->Height(); }
};

} // namespace bench
