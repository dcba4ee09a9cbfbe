// Paste: one worker thread per Paste copies the entries of the copy list
// into the current folder. The worker reads and writes files itself; every
// piece of user-interface work runs on the user-interface thread through a
// synchronous call while the worker waits.

#include "app/USFTP.h"

#include "app/CutSources.h"
#include "app/FileViewForm.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FileDate.h"
#include "platform/rtl/FileIdentity.h"
#include "platform/rtl/FileSystem.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/SymLink.h"
#include "platform/rtl/TStrings.h"
#include "platform/rtl/TThread.h"
#include "platform/wcl/MessageDlg.h"
#include "platform/wcl/TApplication.h"
#include "platform/wcl/TEdit.h"
#include "platform/wcl/TFont.h"
#include "platform/wcl/TLabel.h"
#include "platform/wcl/TMemo.h"
#include "platform/wcl/TPanel.h"
#include "platform/wcl/TProgressBar.h"

namespace {

const QString LineBreak = QStringLiteral("\n\r");

// Raised into the worker by a synchronous call once the window is going:
// the worker ends without touching it again.
class EPasteWindowClosing : public EAbort {
public:
    EPasteWindowClosing() : EAbort(QStringLiteral("The window is closing")) {}
};

TMemo* LogMemo()
{
    return fmFileView ? fmFileView->Memo : nullptr;
}

bool AskToContinue(const QString& Msg)
{
    return MessageDlg(Msg + LineBreak + u"CONTINUE?"_qs, mtWarning, TMsgDlgButtons{mbYes, mbNo}, 0, mbNo) == mrYes;
}

} // namespace

void TFrmSFTP::AcPasteExecute(TObject*)
{
    if (FocusedView != 1 || FilesForCopy.empty() || ListBeingFilled())
        return;
    // The thread reference, the progress panel and the copying flag serve one
    // Paste at a time: a Paste asked for while one starts or runs is ignored.
    if (FPasteStarting || (FActivityDialogThread && !FActivityDialogThread->Finished()))
        return;
    FPasteStarting = true;
    try {
        if (fmFileView) {
            fmFileView->SetCaption(QStringLiteral("Log"));
            fmFileView->Memo->SetColor(clBlack);
            fmFileView->Memo->Font()->SetColor(clWhite);
            fmFileView->Memo->Lines()->Clear();
        }
        CopyRunning = true;
        Application->ProcessMessages();
        FPastePaints = std::make_unique<TPaintThrottle>();

        // The last worker has finished; Stop addressed it until now.
        delete FActivityDialogThread;
        FActivityDialogThread = nullptr;
        TThread* worker = TThread::CreateAnonymousThread([this] { PasteWorker(); });
        worker->SetFreeOnTerminate(false);
        FActivityDialogThread = worker;
        worker->Start();
    } catch (...) {
        FPastePaints.reset();
        FPasteStarting = false;
        throw;
    }
    FPasteStarting = false;
}

void TFrmSFTP::BeginCopyDialog(int32_t FilesCount, int32_t FileNumber, const QString& LocalFile)
{
    LLocalFile->SetCaption(LocalFile);
    LFileCount->SetCaption(u"Items: "_qs + IntToStr(FileNumber) + u" of "_qs + IntToStr(FilesCount));
    // A No inside a folder copy hid the bar; each entry shows it again.
    ProgressCopy->Show();
    PanelProgress->Show();
}

void TFrmSFTP::BStopClick(TObject*)
{
    if (FActivityDialogThread)
        FActivityDialogThread->Terminate();
    CopyRunning = false;
    PanelProgress->Hide();
    FocusFileListAfterStop();
}

void TFrmSFTP::PasteFinalStep(const QString& SelectName)
{
    IsCut = false;
    FilesForCopy.clear();
    PanelProgress->Hide();
    OpenLocalDir(lbLocalDir->Text(), SelectName);
}

void TFrmSFTP::PasteWorker()
{
    TThread* self = TThread::CurrentThread();
    auto onUserInterface = [this, self](const std::function<void()>& Work) {
        TThread::Synchronize(self, [this, &Work] {
            if (FPasteClosing)
                throw EPasteWindowClosing();
            Work();
        });
    };
    // Whether Stop (or the window going) asked the worker to end.
    auto stopped = [self] { return (self && self->Terminated()) || !CopyRunning; };
    // However the worker ends, the window paints at its own pace again; a
    // window that is going ends that itself.
    struct TPaintsFreed {
        std::function<void()> Free;
        ~TPaintsFreed()
        {
            try {
                Free();
            } catch (...) {
                // The window is going, or serves no more calls.
            }
        }
    } paintsFreed{[&] { onUserInterface([this] { FPastePaints.reset(); }); }};

    try {
        std::vector<TCopyListEntry> filesForCopyThread;
        bool cut = false;
        TModalResult overwriteAnswer = mrNone;
        int32_t fileCount = 0;
        int32_t fileNumber = 0;
        onUserInterface([&] {
            filesForCopyThread = FilesForCopy;
            cut = IsCut;
            overwriteAnswer = mrNone;
            fileCount = int32_t(filesForCopyThread.size());
            fileNumber = 0;
        });

        auto addLogLine = [&](const QString& Line) {
            onUserInterface([&] {
                if (TMemo* log = LogMemo())
                    log->Lines()->Add(Line);
            });
        };
        // The sources of entries moved whole go in groups, once their
        // copies are on the disk, and at the latest when the Paste ends
        // however it ends: a Stop before their removal leaves the moves
        // it did not interrupt complete, and a Stop during it ends it
        // between two entries (the window going, at once).
        TCutSources cutSources(addLogLine);
        auto removeCutSources = [&] {
            const bool stoppedBefore = stopped();
            cutSources.Remove([&] { return FPasteClosing || (!stoppedBefore && stopped()); });
        };

        QString newFileNameSelect;
        auto finalStep = [&] {
            removeCutSources();
            onUserInterface([&] { PasteFinalStep(newFileNameSelect); });
        };
        auto endAtQuestion = [&] {
            removeCutSources();
            onUserInterface([&] { PanelProgress->Hide(); });
        };
        // An existing target: the overwrite question, unless Yes to All holds.
        enum class TNext { Copy, Skip, End };
        auto checkTarget = [&](const QString& Target, bool Exists) {
            if (!Exists || overwriteAnswer == mrYesToAll)
                return TNext::Copy;
            // Stop pressed since the entry began: no question for it.
            if (stopped()) {
                finalStep();
                return TNext::End;
            }
            onUserInterface([&] {
                overwriteAnswer = MessageDlg(ReplaceQuestion(Target), mtWarning,
                                             TMsgDlgButtons{mbYes, mbNo, mbCancel, mbYesToAll}, 0, mbNo);
            });
            if (overwriteAnswer == mrYes || overwriteAnswer == mrYesToAll)
                return TNext::Copy;
            if (overwriteAnswer == mrNo)
                return TNext::Skip;
            endAtQuestion();
            return TNext::End;
        };

        // An entry copied whole: its source waits with the others for its
        // removal.
        auto cutSourceCopied = [&](const QString& Source, const QString& Target, bool Folder,
                                   TFileIdentities Copied) {
            cutSources.Add(Source, Target, Folder, std::move(Copied));
            if (cutSources.Full())
                removeCutSources();
        };

        for (const TCopyListEntry& entry : filesForCopyThread) {
            if (stopped()) {
                finalStep();
                return;
            }
            ++fileNumber;
            const QString& source = entry[0];
            const QString& kind = entry[1];
            const QString& name = entry[2];
            // One call for the panel, the target folder and the target's
            // name, the only one a file waits for the window's thread.
            QString newFileName;
            onUserInterface([&] {
                ProgressCopy->SetPosition(0);
                BeginCopyDialog(fileCount, fileNumber, source);
                newFileName = GetLocalRootDir() + name;
                newFileNameSelect = name;
                if (source == newFileName) {
                    const QString stamp = IntToStr(DateTimeToFileDate(Now()));
                    newFileName += u"_COPY_"_qs + stamp;
                    newFileNameSelect += u"_COPY_"_qs + stamp;
                }
                LRemoteFile->SetCaption(newFileName);
            });

            const bool isFile = kind == u"0";
            if (!isFile && kind != u"1")
                continue;
            // A cut link moves as a link; a link to a folder is copied as
            // one too, never entered.
            const bool asLink = (cut || !isFile) && IsSymLink(source);
            // What the question is about: a copy replaces only that. A
            // file's copy takes the place of any entry but a folder or a link
            // to one, a link's copy of any entry but a folder: each such
            // entry is asked about, a dangling link too. A folder's copy goes
            // into the folder there.
            const TFileIdentity target = FileIdentityOf(newFileName);
            const bool folderThere = DirectoryExists(newFileName);
            const bool replaces = asLink   ? target.Size >= 0 && !(folderThere && !IsSymLink(newFileName))
                                  : isFile ? target.Size >= 0 && !folderThere
                                           : folderThere;
            const TNext next = checkTarget(newFileName, replaces);
            if (next == TNext::End)
                return;
            if (next == TNext::Skip)
                continue;

            // A file or link that could not be copied is logged and asked
            // about; its source stays. False when the Paste ends there.
            auto goOnAfter = [&](const QString& Error) {
                bool goOn = false;
                addLogLine(Error);
                onUserInterface([&] { goOn = AskToContinue(Error); });
                if (!goOn)
                    endAtQuestion();
                return goOn;
            };
            // A name another program takes meanwhile, or a change to the
            // target the question was about, is asked about again.
            bool ended = false;
            auto askReplace = [&](const QString& Target) {
                const TNext answer = checkTarget(Target, true);
                ended = answer == TNext::End;
                return answer == TNext::Copy;
            };
            if (asLink) {
                // Put in place as a copy is; a cut link goes only while it
                // is still that link.
                const TFileIdentity link = FileIdentityOf(source);
                bool placed = false;
                try {
                    placed = PlaceLinkCopy(source, newFileName, target, askReplace);
                } catch (const Exception& E) {
                    if (!goOnAfter(E.Message()))
                        return;
                    continue;
                }
                if (ended)
                    return;
                if (placed && cut && CopyRunning)
                    cutSourceCopied(source, newFileName, false, {link});
                continue;
            }
            if (isFile) {
                TFileIdentity copied;
                // The captions already name the two files.
                const QString copyResult = CopyFileWithProgress(source, newFileName, ProgressCopy, nullptr, nullptr,
                                                                &copied, &target, askReplace);
                if (ended)
                    return;
                if (!copyResult.isEmpty()) {
                    if (!goOnAfter(copyResult))
                        return;
                    continue;
                }
                // Only a copy that ran to its last byte and took the
                // target's place lets the source go.
                if (cut && CopyRunning && copied.Size >= 0)
                    cutSourceCopied(source, newFileName, false, {copied});
            } else {
                bool goOn = true;
                bool removeSource = false;
                TFileIdentities copied;
                onUserInterface([&] {
                    if (!CopyLocalDirectory(source, newFileName, u"*.*"_qs, LogMemo(), ProgressCopy, true, &copied))
                        goOn = AskToContinue(u"Can not copy: "_qs + source);
                    else
                        removeSource = cut && CopyRunning;
                });
                if (!goOn) {
                    endAtQuestion();
                    return;
                }
                // The removal is the worker's, not the window's: it may
                // wait on the disk for every entry.
                if (removeSource)
                    cutSourceCopied(source, newFileName, true, std::move(copied));
            }
        }
        finalStep();
    } catch (const EPasteWindowClosing&) {
        // The window is going: nothing of it may be touched any more.
    } catch (...) {
        // Anything raised outside the copy routines ends this Paste: the
        // panel goes and the error is reported as the commands' errors are.
        const std::exception_ptr error = std::current_exception();
        try {
            onUserInterface([&] {
                PanelProgress->Hide();
                Application->HandleException(this, error);
            });
        } catch (...) {
            // The user-interface thread serves no more calls: nobody to tell.
        }
    }
}

void TFrmSFTP::EndPasteWorker()
{
    FPasteClosing = true;
    TThread* worker = FActivityDialogThread;
    FActivityDialogThread = nullptr;
    if (!worker) {
        FPastePaints.reset();
        return;
    }
    // A file copy in progress ends after its block; the worker's next
    // synchronous call ends it.
    worker->Terminate();
    CopyRunning = false;
    delete worker; // waits for it, serving its synchronous calls meanwhile
    FPastePaints.reset();
}
