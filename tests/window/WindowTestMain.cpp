#include "WindowFixture.h"

#include <gtest/gtest.h>

QStringList gReportedErrors;

int main(int argc, char* argv[])
{
    // No display needed: test discovery runs the binary outside ctest too.
    // Two screens side by side, the primary one 1600 x 1200.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TREEWEIGH_OFFSCREEN_SCREENS);
    TreeWeighApplication::prepareEnvironment();
    TreeWeighApplication app(argc, argv);
    app.setErrorReporter([](const QString& text) { gReportedErrors << text; });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
