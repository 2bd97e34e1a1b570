// Starts the program as its entry does, in this process's environment, and
// prints two texts of its window (a box's caption and a command's accessible
// name), one a line, in the language the program chose; then ends it. For
// tests that choose the locale variables themselves: the program reads them
// once per process.

#include "TForm_Treeweigh.h"
#include "TreeWeighProgram.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    ProgramHooks hooks;
    hooks.afterShow = [](TForm_Treeweigh& form) {
        const QByteArray texts = (form.Label1->text() + QLatin1Char('\n') + form.I_Start->accessibleName()
                                  + QLatin1Char('\n'))
                                     .toUtf8();
        std::fwrite(texts.constData(), 1, std::size_t(texts.size()), stdout);
        std::fflush(stdout);
        // Ends without Exit, which would store the placement.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    };
    return runTreeWeigh(argc, argv, hooks);
}
