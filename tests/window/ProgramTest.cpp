// The program from start-up to halt, and its exit codes.

#include "QtPrinters.h"
#include "TForm_Treeweigh.h"
#include "TempTree.h"
#include "TreeWeighProgram.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace {

class Program : public ::testing::Test {
protected:
    TempTree config;
    int argc = 1;
    char name[16] = "NewTreeWeigh";
    char* argv[2] = {name, nullptr};
    void SetUp() override
    {
        ::setenv("XDG_CONFIG_HOME", config.root().c_str(), 1);
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
};

TEST_F(Program, ANormalEndExitsWithZero)
{
    ProgramHooks hooks;
    QString title;
    hooks.afterShow = [&](TForm_Treeweigh& form) {
        title = QCoreApplication::applicationName();
        QTimer::singleShot(0, &form, [&form] { form.I_CloseClick(); });
    };
    EXPECT_EQ(runTreeWeigh(argc, argv, hooks), 0);
    EXPECT_EQ(title, QStringLiteral("BrTreeWeigh"));
    EXPECT_EQ(Form_Treeweigh, nullptr) << "the window is gone after the halt";
}

TEST_F(Program, TheVersionIsThisBuildsAndThePlacementGoesToTheSettingsFileBothBuildsShare)
{
    ProgramHooks hooks;
    QString version;
    hooks.afterShow = [&](TForm_Treeweigh& form) {
        version = QCoreApplication::applicationVersion();
        QTimer::singleShot(0, &form, [&form] { form.I_CloseClick(); });
    };
    EXPECT_EQ(runTreeWeigh(argc, argv, hooks), 0);
    // The x86-64 build is NewTreeWeigh 1.0.0.0, the 32-bit x86 build BrTreeWeigh 3.0.0.0.
    EXPECT_EQ(version, QLatin1String(sizeof(void*) == 4 ? "3.0.0.0" : "1.0.0.0"));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(config.path("BrTreeWeigh/BrTreeWeigh.conf"))))
        << "Exit saves the placement there";
}

TEST_F(Program, AnErrorEscapingStartUpExitsWithOneAfterTheApplicationError)
{
    ProgramHooks hooks;
    QString shown;
    hooks.afterShow = [](TForm_Treeweigh&) { throw std::runtime_error("the window cannot be created"); };
    hooks.showApplicationError = [&](const QString& text) { shown = text; };
    EXPECT_EQ(runTreeWeigh(argc, argv, hooks), 1);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Exception std::runtime_error in module NewTreeWeigh at "))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral(".\r\nthe window cannot be created.\r\n"))) << shown.toStdString();
}

} // namespace
