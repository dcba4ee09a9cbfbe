// Main of every test program: an offscreen Qt application (also when ctest
// or gtest_discover_tests runs the program without QT_QPA_PLATFORM) with a
// fixed font family, so that text widths are the same on every machine, and
// the layer's application object on top of it; a temporary folder of its
// own.

#include "CleanTestState.h"
#include "TemporaryFolder.h"

#include "platform/wcl/TApplication.h"

#include <QApplication>
#include <QFont>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A death test's copy of the program ends without clean-up: it stays
    // in the folder of the program that started it.
    bool deathTest = false;
    for (int i = 1; i < argc; ++i)
        deathTest = deathTest || std::strncmp(argv[i], "--gtest_internal_run_death_test", 31) == 0;
    std::optional<TProgramTemporaryFolder> temporary;
    if (!deathTest)
        temporary.emplace();
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    Application->Initialize();
    Application->SetTitle(QStringLiteral("Tessaral"));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TCleanTestState);
    return RUN_ALL_TESTS();
}
