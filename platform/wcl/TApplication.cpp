#include "platform/wcl/TApplication.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/FreedMemory.h"
#include "platform/rtl/ParamStr.h"
#include "platform/wcl/TDataModule.h"
#include "platform/wcl/TForm.h"
#include "platform/wcl/TScreen.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

const TApplicationAccess Application;

namespace {

TApplication* gApplication = nullptr;

// How long input, sockets and timers may wait behind a walk that passes
// messages after every entry.
constexpr std::chrono::microseconds kFullPassInterval{1000};
bool gOwnsQApplication = false;

// Qt's application object needs arguments that outlive it: the program's
// own command line.
QApplication* startQt()
{
    static int argc = 0;
    static std::vector<QByteArray> args;
    static std::vector<char*> argv;
    QFile cmdline(QStringLiteral("/proc/self/cmdline"));
    if (cmdline.open(QIODevice::ReadOnly))
        for (const QByteArray& a : cmdline.readAll().split('\0'))
            if (!a.isEmpty())
                args.push_back(a);
    if (args.empty())
        args.push_back("tessaral");
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    argc = int(args.size());
    return new QApplication(argc, argv.data());
}

// Frees the application object and with it every form it owns, while Qt
// is still up.
void destroyApplication()
{
    TScreenAccess::Destroy();
    delete gApplication;
    gApplication = nullptr;
}

void endOfProgram()
{
    destroyApplication();
    if (gOwnsQApplication)
        delete qApp;
}

} // namespace

TApplication* TApplicationAccess::Get()
{
    if (!gApplication) {
        MergeFreedSmallBlocksAtOnce();
        if (!qApp) {
            startQt();
            gOwnsQApplication = true;
        }
        gApplication = new TApplication(nullptr);
        qAddPostRoutine(destroyApplication);
    }
    return gApplication;
}

bool TApplicationAccess::Exists()
{
    return gApplication != nullptr;
}

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner)
{
    QApplication::setQuitOnLastWindowClosed(false);
}

TApplication::~TApplication()
{
    FMainForm = nullptr;
    DestroyComponents();
}

void TApplication::Initialize()
{
}

void TApplication::SetTitle(const QString& Value)
{
    FTitle = Value;
    QCoreApplication::setApplicationName(Value);
}

QString TApplication::ExeName() const
{
    // Qt's own path would lose the bytes of a name that is not UTF-8.
    return ParamStr(0);
}

void TApplication::Created(TComponent* Instance)
{
    if (auto* form = dynamic_cast<TForm*>(Instance)) {
        if (!FMainForm)
            FMainForm = form;
        form->AfterConstruction();
    } else if (auto* module = dynamic_cast<TDataModule*>(Instance)) {
        module->AfterConstruction();
    }
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FMainForm)
        FMainForm = nullptr;
}

void TApplication::ProcessMessages()
{
    // Every event already queued in this program (posted from this thread
    // or another, repaints, queued calls) is handled at each pass. Asking
    // the system for what waits behind descriptors (the window system's
    // input, sockets) and for due timers costs a system call, which is most
    // of a pass that finds nothing: a walk passing messages after every
    // entry asks at most once per kFullPassInterval.
    QCoreApplication::sendPostedEvents();
    const auto now = std::chrono::steady_clock::now();
    if (now - FLastFullPass < kFullPassInterval)
        return;
    FLastFullPass = now;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::Run()
{
    if (FMainForm && !FTerminated)
        FMainForm->Show();
    while (!FTerminated)
        QCoreApplication::exec();
    if (FMainForm)
        FMainForm->Hide();
    // Registered last, so it runs first when the program ends, before Qt's
    // own clean-up.
    static bool registered = false;
    if (!registered && gOwnsQApplication) {
        registered = true;
        std::atexit(endOfProgram);
    }
}

void TApplication::Terminate()
{
    FTerminated = true;
    // Outside every message loop there is none to end, and Qt would keep
    // the exit for every loop started later: each would end at once.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

void TApplication::HandleException(TObject* Sender)
{
    HandleException(Sender, std::current_exception());
}

void TApplication::HandleException(TObject* Sender, std::exception_ptr E, bool Later)
{
    if (!E)
        return;
    if (Later) {
        QTimer::singleShot(0, qApp, [this, Sender, E] { Report(Sender, E); });
        return;
    }
    Report(Sender, E);
}

void TApplication::Report(TObject* Sender, std::exception_ptr E)
{
    try {
        try {
            std::rethrow_exception(E);
        } catch (const EAbort&) {
        } catch (const std::exception& e) {
            if (OnException)
                OnException(Sender, e);
            else
                ShowException(e);
        } catch (...) {
            Exception unknown(QStringLiteral("Unknown exception"));
            if (OnException)
                OnException(Sender, unknown);
            else
                ShowException(unknown);
        }
    } catch (const std::exception& e) {
        // The handler itself failed; nothing is left to report it to.
        qWarning("Error while reporting an error: %s", e.what());
    } catch (...) {
        qWarning("Error while reporting an error");
    }
}

void TApplication::ShowException(const std::exception& E)
{
    auto* exception = dynamic_cast<const Exception*>(&E);
    QString text = exception ? exception->Message() : QString::fromUtf8(E.what());
    if (!text.isEmpty() && text.back() > u'.')
        text += u'.';
    QMessageBox box(QMessageBox::Critical, FTitle, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}
