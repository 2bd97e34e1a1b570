#include "ReportTableAccessible.h"

#include <QApplication>
#include <QStyleFactory>

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    // No display needed: test discovery runs the binary outside ctest too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The window's style is Fusion's, which sets the view's frame and scroll bars.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // As the window's report pane installs it.
    ReportTableAccessible::install();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
