#include "ResultTest.h"

#include "support/WclTest.h"
#include "treelist/TreeListView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

void ResultWindowTest::SetUp()
{
    TMainWindowTest::SetUp();
    ASSERT_TRUE(FrmResult);
    FocusList();
    ASSERT_EQ(FrmSFTP->FocusedView, 1);
}

void ResultWindowTest::AddRow(const QString& Name, const QString& Folder, int32_t Kind)
{
    FrmResult->TreeListViewResultAddItem(Name, Folder, Kind);
}

TTreeListItem* ResultWindowTest::ResultRow(int32_t Index) const
{
    return FrmResult->TreeListViewResult->Items()->Get(Index);
}

int32_t ResultWindowTest::RowCount() const
{
    return FrmResult->TreeListViewResult->Items()->Count();
}

QStringList ResultWindowTest::Names() const
{
    QStringList names;
    for (int32_t i = 0; i < RowCount(); ++i)
        names << ResultRow(i)->RecordItemsText(0);
    return names;
}

void ResultWindowTest::SelectOnly(const QStringList& RowNames)
{
    for (int32_t i = 0; i < RowCount(); ++i)
        ResultRow(i)->SetSelected(RowNames.contains(ResultRow(i)->RecordItemsText(0)));
}

bool ResultWindowTest::Exists(const QString& RelativePath) const
{
    return QFileInfo::exists(PathOf(RelativePath));
}

std::shared_ptr<TDialogRun> AnswerDialogs(const QStringList& Buttons, std::function<void(int)> BeforeAnswer)
{
    auto run = std::make_shared<TDialogRun>();
    auto* timer = new QTimer(qApp);
    auto ticks = std::make_shared<int>(0);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [run, timer, ticks, Buttons, BeforeAnswer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            // Ten seconds without the awaited box: give up.
            if (++*ticks > 2000)
                timer->deleteLater();
            return;
        }
        *ticks = 0;
        const int number = run->Answered;
        run->Texts << box->text();
        if (BeforeAnswer)
            BeforeAnswer(number);
        QAbstractButton* chosen = nullptr;
        for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
            if (b->text().remove(u'&') == Buttons[number])
                chosen = b;
        run->Answered += 1;
        if (run->Answered == Buttons.size())
            timer->deleteLater();
        if (chosen) {
            chosen->click();
        } else {
            ADD_FAILURE() << "the box has no button " << Buttons[number].toStdString();
            box->close();
        }
    });
    timer->start();
    return run;
}
