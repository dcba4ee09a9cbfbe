#pragma once
// Search as the user runs it: Ctrl+S in the main list, the prompt filled
// in and closed, and the result window it opens read and closed.

#include "MessagePasses.h"
#include "ResultTest.h"

#include "app/USearch.h"
#include "platform/wcl/TButton.h"
#include "platform/wcl/TCheckBox.h"
#include "platform/wcl/TEdit.h"
#include "platform/wcl/TLabel.h"
#include "platform/wcl/TApplication.h"
#include "platform/wcl/TPanel.h"
#include "support/WclTest.h"
#include "treelist/TreeListView.h"
#include "support/BoundedWait.h"

#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// What one Search showed: the prompt as it was offered, and the result
// window when it opened.
struct TSearchSeen {
    QString OfferedText;
    bool OfferedSubDirs = false;
    QString PromptHeading;
    bool ResultShown = false;
    QString Title;
    // "name in folder (kind)", the folder relative to the listed one.
    QStringList Rows;
    // Every row's cells from the size column on, but the folder path.
    QStringList OtherCells;
};

class SearchTest : public ResultWindowTest {
protected:
    // Runs Search with Ctrl+S in the list: types Text into the prompt,
    // sets the box, and closes the prompt with OK or Cancel; the result
    // window, when it opens, is read and closed. WhileWalking, when set,
    // runs each time the walk lets messages through.
    TSearchSeen Search(const QString& Text, bool SubDirs, const QString& Button = QStringLiteral("OK"),
                       std::function<void()> WhileWalking = {})
    {
        TSearchSeen seen;
        QTimer prompt;
        prompt.setInterval(5);
        QObject::connect(&prompt, &QTimer::timeout, [&] {
            if (!FrmSearch || !FrmSearch->Visible())
                return;
            prompt.stop();
            TFrmSearch* p = FrmSearch;
            EXPECT_TRUE(QTest::qWaitForWindowExposed(p->Widget(), WaitLimitMs));
            seen.OfferedText = p->EdSearch->Text();
            seen.OfferedSubDirs = p->CBSubDir->Checked();
            seen.PromptHeading = p->LSearch->Caption();
            EXPECT_EQ(p->LColumn->Caption(), QString());
            p->EdSearch->SetFocus();
            KeyClick(p->EdSearch, Qt::Key_A, Qt::ControlModifier);
            KeyClick(p->EdSearch, Qt::Key_Delete);
            TypeText(p->EdSearch, Text);
            if (p->CBSubDir->Checked() != SubDirs)
                MouseClick(p->CBSubDir, TPoint(5, 5));
            MouseClick(Button == QStringLiteral("OK") ? p->BOK : p->BCancel, TPoint(10, 10));
            if (WhileWalking) {
                walker = std::make_unique<TMessagePasses>([&] {
                    if (!FrmResult || FrmResult->Modal())
                        walker->Stop();
                    else if (Form->PanelProperties->Visible())
                        WhileWalking();
                });
            }
        });
        QTimer result;
        result.setInterval(5);
        QObject::connect(&result, &QTimer::timeout, [&] {
            if (!FrmResult || !FrmResult->Modal() || !FrmResult->Visible())
                return;
            result.stop();
            seen.ResultShown = true;
            seen.Title = FrmResult->Caption();
            seen.Rows = ResultRows();
            for (int32_t i = 0; i < RowCount(); ++i)
                for (int32_t cell : {3, 4, 5, 6, 7, 8, 9})
                    seen.OtherCells << ResultRow(i)->RecordItemsText(cell);
            FrmResult->Close();
        });
        prompt.start();
        result.start();
        KeyClick(List(), Qt::Key_S, Qt::ControlModifier);
        walker.reset();
        EXPECT_EQ(FrmSearch, nullptr);
        EXPECT_FALSE(Form->PanelProperties->Visible() && !StopOperation);
        return seen;
    }

    QStringList ResultRows() const
    {
        QStringList rows;
        for (int32_t i = 0; i < RowCount(); ++i) {
            TTreeListItem* row = ResultRow(i);
            QString folder = row->RecordItemsText(2);
            EXPECT_TRUE(folder.startsWith(Root())) << folder.toStdString();
            folder = folder.mid(Root().size());
            rows << QStringLiteral("%1 in /%2 (%3)").arg(row->Text(), folder, row->RecordItemsText(10));
        }
        return rows;
    }

    // Folders a and b, the only rows but "..", with f0 ... f29 each.
    void TwoFoldersOfThirtyFiles()
    {
        for (int i = 0; i < 30; ++i) {
            MakeFile(QStringLiteral("a/f%1").arg(i));
            MakeFile(QStringLiteral("b/f%1").arg(i));
        }
        ListDir();
        FocusList();
    }

    std::unique_ptr<TMessagePasses> walker;
};
