#include "AppFormTest.h"

#include "app/FileViewForm.h"
#include "platform/rtl/TStrings.h"
#include "platform/wcl/QtColor.h"
#include "platform/wcl/TMemo.h"
#include "app/ViewedText.h"
#include "platform/rtl/TStringList.h"
#include "support/TemporaryFolder.h"

#include <QFile>
#include <QPlainTextEdit>

class FileViewForm : public TAppFormTest<TfmFileView> {
protected:
    // A log of short lines, each ending in a line feed, that the memo takes
    // in several pieces.
    QString WriteLog()
    {
        QByteArray log;
        for (int i = 0; log.size() < 6 * kMemoTextPiece; ++i)
            log += "line " + QByteArray::number(i) + " of the log\n";
        QFile file(Folder.filePath(u"log.txt"_qs));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(log), log.size());
        return file.fileName();
    }
    QTextDocument* Document() const { return static_cast<QPlainTextEdit*>(Frm->Memo->Widget())->document(); }

    TTemporaryFolder Folder;
};

TEST_F(FileViewForm, OneReadOnlyWrappingMemoFillsTheWindow)
{
    EXPECT_EQ(Frm->Name(), QStringLiteral("fmFileView"));
    EXPECT_FALSE(Frm->Visible());
    EXPECT_EQ(Frm->ClientWidth(), 848);
    EXPECT_EQ(Frm->ClientHeight(), 618);
    EXPECT_EQ(Frm->Position(), poScreenCenter);
    EXPECT_EQ(Frm->Caption(), QString());
    EXPECT_EQ(Frm->Font()->Name(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(Frm->Memo->BoundsRect(), TRect(0, 0, 848, 618));
    EXPECT_TRUE(Frm->Memo->ReadOnly());
    EXPECT_TRUE(Frm->Memo->WordWrap());
    EXPECT_EQ(Frm->Memo->ScrollBars(), ssBoth);
    // It keeps filling the window when that changes size.
    Frm->SetClientWidth(600);
    EXPECT_EQ(Frm->Memo->Width(), 600);
}

TEST_F(FileViewForm, EscapeEndsTheModalViewerWhateverTheModifiers)
{
    for (Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
                                            Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier)}) {
        Frm->Memo->Lines()->Add(QStringLiteral("line"));
        bool sawIt = false;
        QTimer::singleShot(0, [&] {
            sawIt = Frm->Visible() && Frm->Modal();
            Frm->Memo->SetFocus();
            // Another key leaves the viewer open.
            KeyClick(Frm->Memo, Qt::Key_A, modifiers);
            KeyClick(Frm->Memo, Qt::Key_Escape, modifiers);
        });
        EXPECT_EQ(Frm->ShowModal(), mrCancel);
        EXPECT_TRUE(sawIt);
        EXPECT_FALSE(Frm->Visible());
    }
    // The instance and its lines stay for the next use.
    EXPECT_EQ(Frm->Memo->Lines()->Count(), 3);
}

TEST_F(FileViewForm, EscapeHidesTheModelessWindow)
{
    ShowAndActivate(Frm);
    Frm->Memo->SetFocus();
    KeyClick(Frm->Memo, Qt::Key_Escape);
    EXPECT_FALSE(Frm->Visible());
    EXPECT_FALSE(Frm->Widget()->isVisible());
}

TEST_F(FileViewForm, EscapeWhileTheTextGoesInClosesTheViewerAtOnceAndNothingGoesOnBehindIt)
{
    const QString path = WriteLog();
    const QString whole = ViewedText(path);
    qsizetype atEscape = -1;
    QTimer::singleShot(0, [&] {
        atEscape = Document()->characterCount();
        Frm->Memo->SetFocus();
        KeyClick(Frm->Memo, Qt::Key_Escape);
    });
    Frm->ViewFile(u"log.txt"_qs, path);
    EXPECT_FALSE(Frm->Visible());
    // Closed with only the first pieces in: the events handled with the
    // Escape may take one more, and none goes in once it is closed.
    const qsizetype atClose = Document()->characterCount();
    EXPECT_LT(atEscape, 2 * kMemoTextPiece);
    EXPECT_LE(atClose, atEscape + kMemoTextPiece);
    for (int i = 0; i < 20; ++i)
        ProcessEvents();
    EXPECT_EQ(Document()->characterCount(), atClose);
    // Its lines, asked for, are still the whole text.
    TStringList expected;
    expected.SetText(whole);
    EXPECT_EQ(Frm->Memo->Lines()->Count(), expected.Count());
    EXPECT_TRUE(Frm->Memo->Lines()->Text() == expected.Text());
}

TEST_F(FileViewForm, AKeyWhileTheTextGoesInWaitsForAllOfIt)
{
    const QString path = WriteLog();
    const QString whole = ViewedText(path);
    qsizetype before = -1;
    qsizetype atKey = -1;
    QTimer::singleShot(0, [&] {
        before = Document()->characterCount();
        Frm->Memo->SetFocus();
        KeyClick(Frm->Memo, Qt::Key_End, Qt::ControlModifier);
        atKey = Document()->characterCount();
        KeyClick(Frm->Memo, Qt::Key_Escape);
    });
    Frm->ViewFile(u"log.txt"_qs, path);
    EXPECT_LT(before, 2 * kMemoTextPiece);
    // The whole text, one position a line feed, and the document's end.
    EXPECT_EQ(atKey, whole.size() + 1);
}
