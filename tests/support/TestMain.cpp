// Main of every test program: an offscreen Qt application (also when ctest
// or gtest_discover_tests runs the program without QT_QPA_PLATFORM) with a
// fixed font family, so that text widths are the same on every machine, and
// the layer's application object on top of it.

#include "CleanTestState.h"

#include "platform/wcl/TApplication.h"

#include <QApplication>
#include <QFont>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    Application->Initialize();
    Application->SetTitle(QStringLiteral("Tessaral"));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TCleanTestState);
    return RUN_ALL_TESTS();
}
