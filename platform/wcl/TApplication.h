#pragma once
// The application object: the message loop, the main form, and the
// handler of errors that no caller caught. The global Application exists
// from its first use on (it starts Qt's application object when the
// program has none yet) and frees the forms it owns when Qt shuts down or,
// after Run, when the program ends.

#include "platform/rtl/TComponent.h"

#include <QString>
#include <chrono>
#include <exception>
#include <functional>

class Exception;
class TForm;

using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;

class TApplication : public TComponent {
public:
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    QString ClassName() const override { return QStringLiteral("TApplication"); }

    void Initialize();
    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& Value);
    // The executable's full path.
    QString ExeName() const;
    bool MainFormOnTaskbar() const { return FMainFormOnTaskbar; }
    void SetMainFormOnTaskbar(bool Value) { FMainFormOnTaskbar = Value; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value) { FShowHint = Value; }
    TForm* MainForm() const { return FMainForm; }

    // Creates a form or data module owned by the application and stores it
    // in Reference before its OnCreate runs; the first form created
    // becomes the main form.
    template <typename T>
    void CreateForm(T*& Reference)
    {
        Reference = new T(this);
        Created(Reference);
    }

    // Handles the messages waiting in the queue, then returns. Events the
    // program has queued are handled at every call; input, sockets and
    // timers, which the system must be asked about, at the first call once
    // a millisecond has passed since they were last asked about.
    void ProcessMessages();
    // Shows the main form and handles messages until the main form closes
    // or Terminate is called.
    void Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // Forgets an earlier Terminate, so that modal forms and Run handle
    // messages again: for a process that runs the application more than
    // once (a test program runs it once per test).
    void ResetTerminated() { FTerminated = false; }

    // Reports the exception being handled (call it inside a catch block):
    // OnException when set, otherwise an error box with the message. EAbort
    // is silent.
    void HandleException(TObject* Sender);
    // The same for a captured exception; Later defers the report to the
    // message loop (used while a window paints).
    void HandleException(TObject* Sender, std::exception_ptr E, bool Later = false);
    // The error box: the message, with a full stop added when it ends in
    // a letter or digit, titled with the application's title, and OK.
    void ShowException(const std::exception& E);

    TExceptionEvent OnException;

protected:
    // Forgets the main form when it is freed before the application.
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void Created(TComponent* Instance);
    void Report(TObject* Sender, std::exception_ptr E);

    QString FTitle;
    bool FMainFormOnTaskbar = false;
    bool FShowHint = true;
    bool FTerminated = false;
    TForm* FMainForm = nullptr;
    std::chrono::steady_clock::time_point FLastFullPass;
};

// The global application object, created at its first use.
class TApplicationAccess {
public:
    TApplication* operator->() const { return Get(); }
    operator TApplication*() const { return Get(); }
    static TApplication* Get();
    // Whether it exists already (without creating it).
    static bool Exists();
};

extern const TApplicationAccess Application;
