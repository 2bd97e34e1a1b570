// The program's entry.

#include "TreeWeighProgram.h"

#include <QtGlobal>

int main(int argc, char* argv[])
{
#ifdef TREEWEIGH_KEEP_PIXEL_SIZES
    // This build keeps its pixel sizes on high-DPI screens.
    if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
#endif
    return runTreeWeigh(argc, argv);
}
