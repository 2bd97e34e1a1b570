// Prints a number as NumberFormat::system() formats it in this process's
// environment, for tests that must choose that environment themselves: the
// regional settings are read once per process.

#include "NumberFormat.h"

#include <cstdio>

int main()
{
    const QByteArray text = NumberFormat::system().format(1234567.5, 3, 0).toUtf8();
    std::fwrite(text.data(), 1, std::size_t(text.size()), stdout);
    return 0;
}
