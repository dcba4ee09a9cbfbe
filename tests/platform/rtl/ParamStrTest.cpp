/*
 * Checks ParamStr against what Qt reports for the running test binary. Index 0 is the canonical
 * absolute path of an executable, and higher indexes repeat the arguments. Any index past them, or
 * below zero, gives an empty string.
 */
#include "platform/rtl/ParamStr.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

TEST(ParamStrTest, IndexZeroIsTheExecutablesFullPath)
{
    const QString path = ParamStr(0);
    EXPECT_TRUE(path.startsWith(QLatin1Char('/')));
    EXPECT_EQ(path, QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
    EXPECT_TRUE(QFileInfo(path).isExecutable());
}

TEST(ParamStrTest, FurtherIndexesAreTheArgumentsAndEmptyBeyondThem)
{
    const QStringList arguments = QCoreApplication::arguments();
    for (int i = 1; i < arguments.size(); ++i)
        EXPECT_EQ(ParamStr(i), arguments[i]) << i;
    int count = 1;
    while (!ParamStr(count).isEmpty())
        ++count;
    EXPECT_GE(count, int(arguments.size()));
    EXPECT_EQ(ParamStr(count + 5), QString());
    EXPECT_EQ(ParamStr(-1), QString());
}

} // namespace
