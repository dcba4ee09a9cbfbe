#include "support/WclTest.h"

#include "app/FileViewForm.h"
#include "platform/rtl/TStrings.h"
#include "platform/wcl/QtColor.h"
#include "platform/wcl/TMemo.h"

#include <QTest>
#include <QTimer>

namespace {

class FileViewForm : public TWclTest {
protected:
    void SetUp() override
    {
        TWclTest::SetUp();
        View = new TfmFileView(Form);
        View->AfterConstruction();
    }
    TfmFileView* View = nullptr;
};

} // namespace

TEST_F(FileViewForm, OneReadOnlyWrappingMemoFillsTheWindow)
{
    EXPECT_EQ(View->Name(), QStringLiteral("fmFileView"));
    EXPECT_FALSE(View->Visible());
    EXPECT_EQ(View->ClientWidth(), 848);
    EXPECT_EQ(View->ClientHeight(), 618);
    EXPECT_EQ(View->Position(), poScreenCenter);
    EXPECT_EQ(View->Caption(), QString());
    EXPECT_EQ(View->Font()->Name(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(View->Memo->BoundsRect(), TRect(0, 0, 848, 618));
    EXPECT_TRUE(View->Memo->ReadOnly());
    EXPECT_TRUE(View->Memo->WordWrap());
    EXPECT_EQ(View->Memo->ScrollBars(), ssBoth);
    // It keeps filling the window when that changes size.
    View->SetClientWidth(600);
    EXPECT_EQ(View->Memo->Width(), 600);
}

TEST_F(FileViewForm, EscapeEndsTheModalViewerWhateverTheModifiers)
{
    for (Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
                                            Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier)}) {
        View->Memo->Lines()->Add(QStringLiteral("line"));
        bool sawIt = false;
        QTimer::singleShot(0, [&] {
            sawIt = View->Visible() && View->Modal();
            View->Memo->SetFocus();
            // Another key leaves the viewer open.
            KeyClick(View->Memo, Qt::Key_A, modifiers);
            KeyClick(View->Memo, Qt::Key_Escape, modifiers);
        });
        EXPECT_EQ(View->ShowModal(), mrCancel);
        EXPECT_TRUE(sawIt);
        EXPECT_FALSE(View->Visible());
    }
    // The instance and its lines stay for the next use.
    EXPECT_EQ(View->Memo->Lines()->Count(), 3);
}

TEST_F(FileViewForm, EscapeHidesTheModelessWindow)
{
    ShowAndActivate(View);
    View->Memo->SetFocus();
    KeyClick(View->Memo, Qt::Key_Escape);
    EXPECT_FALSE(View->Visible());
    EXPECT_FALSE(View->Widget()->isVisible());
}
