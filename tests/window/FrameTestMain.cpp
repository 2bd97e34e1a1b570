// The frame tests run on an X server of their own with a real window
// manager.

#include "TreeWeighApplication.h"
#include "XSession.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cstdio>
#include <exception>

QStringList gReportedErrors;

int main(int argc, char* argv[])
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    try {
        const XSession session(1600, 1200);
        qputenv("DISPLAY", session.display().c_str());
        qputenv("QT_QPA_PLATFORM", "xcb");
        // The session has no message bus: without an address, the bus
        // library would try to launch one.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
        TreeWeighApplication::prepareEnvironment();
        TreeWeighApplication app(argc, argv);
        app.setErrorReporter([](const QString& text) { gReportedErrors << text; });
        return RUN_ALL_TESTS();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "frame_tests: %s\n", error.what());
        return 1;
    }
}
