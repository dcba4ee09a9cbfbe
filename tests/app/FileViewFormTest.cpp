#include "AppFormTest.h"

#include "app/FileViewForm.h"
#include "platform/rtl/TStrings.h"
#include "platform/wcl/QtColor.h"
#include "platform/wcl/TMemo.h"

using FileViewForm = TAppFormTest<TfmFileView>;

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
