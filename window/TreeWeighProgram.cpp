#include "TreeWeighProgram.h"

#include "ErrorText.h"
#include "ProgramIdentity.h"
#include "TForm_Treeweigh.h"
#include "TreeWeighApplication.h"
#include "TreeWeighScan.h"
#include "UnitRegistryFunctions.h"
#include "WindowTranslations.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QMessageBox>

#include <cstdio>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace {

QString className(const std::exception& error)
{
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : typeid(error).name());
}

} // namespace

int runTreeWeigh(int& argc, char** argv, const ProgramHooks& hooks)
{
    std::unique_ptr<TreeWeighApplication> app;
    // Gone before the application, and still there for an error box.
    std::unique_ptr<WindowTranslations> translations;
    try {
        // Start-up: the application object and its title, the one window.
        TreeWeighApplication::prepareEnvironment();
        app = std::make_unique<TreeWeighApplication>(argc, argv);
        app->setApplicationVersion(QString::fromLatin1(ProgramIdentity::kFileVersion));
        app->setWindowIcon(QIcon(QStringLiteral(":/pictures/treeweigh.png")));
        // The desktop entry and metainfo are named by the program id; the
        // desktop matches the window to them (and to their icon) through it.
        QGuiApplication::setDesktopFileName(QString::fromLatin1(ProgramIdentity::kProgramID));
        // The user's language, before the window sets its texts.
        translations = std::make_unique<WindowTranslations>(QLocale::system());

        auto form = std::make_unique<TForm_Treeweigh>();
        auto scan = std::make_unique<TreeWeighScan>(*form);
        form->attachScan(scan.get());
        form->show();
        if (hooks.afterShow)
            hooks.afterShow(*form);
        app->exec();

        // Halt: the window first, then the scan state beside it, then the
        // placement store's last key.
        form.reset();
        scan.reset();
        UnitRegistryFunctions::cRegKey.clear();
        return 0;
    } catch (const std::exception& error) {
        const QString module = QFileInfo(QString::fromLocal8Bit(argc > 0 ? argv[0] : "")).fileName();
        const QString text = ErrorText::forApplicationError(className(error), module, &error,
                                                            QString::fromUtf8(error.what()));
        const QString title = QCoreApplication::translate("TreeWeighProgram", "Application Error");
        std::fprintf(stderr, "%s\n%s", title.toLocal8Bit().constData(), text.toLocal8Bit().constData());
        if (hooks.showApplicationError)
            hooks.showApplicationError(text);
        else if (app)
            QMessageBox::critical(nullptr, title, text);
        return 1;
    }
}
