// The program's entry: the application object, its title, the one window,
// the event loop, and the shut-down in order.

#include "ErrorText.h"
#include "ProgramVersion.h"
#include "TForm_Treeweigh.h"
#include "TreeWeighApplication.h"
#include "TreeWeighScan.h"
#include "UnitRegistryFunctions.h"

#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>

#include <cstdio>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace {

QString className(const std::exception& error)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status),
                                                std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : typeid(error).name());
}

} // namespace

int main(int argc, char* argv[])
{
#ifdef TREEWEIGH_KEEP_PIXEL_SIZES
    // This build keeps its pixel sizes on high-DPI screens.
    if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
#endif
    std::unique_ptr<TreeWeighApplication> app;
    try {
        app = std::make_unique<TreeWeighApplication>(argc, argv);
        app->setApplicationVersion(QString::fromLatin1(ProgramVersion::kFileVersion));
        app->setWindowIcon(QIcon(QStringLiteral(":/pictures/treeweigh.png")));

        auto form = std::make_unique<TForm_Treeweigh>();
        auto scan = std::make_unique<TreeWeighScan>(*form);
        form->attachScan(scan.get());
        form->show();
        app->exec();

        // Halt: the window first, then the scan state beside it, then the
        // placement store's last key.
        form.reset();
        scan.reset();
        UnitRegistryFunctions::cRegKey.clear();
        return 0;
    } catch (const std::exception& error) {
        const QString text = ErrorText::forApplicationError(className(error), QFileInfo(QString::fromLocal8Bit(argv[0])).fileName(),
                                                            &error, QString::fromUtf8(error.what()));
        std::fprintf(stderr, "Application Error\n%s", text.toLocal8Bit().constData());
        if (app)
            QMessageBox::critical(nullptr, QStringLiteral("Application Error"), text);
        return 1;
    }
}
