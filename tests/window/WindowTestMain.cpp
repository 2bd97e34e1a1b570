#include "WindowFixture.h"

#include <gtest/gtest.h>

QStringList gReportedErrors;

int main(int argc, char* argv[])
{
    // No display needed: test discovery runs the binary outside ctest too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TreeWeighApplication::prepareEnvironment();
    TreeWeighApplication app(argc, argv);
    app.setErrorReporter([](const QString& text) { gReportedErrors << text; });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
