/*
 * Compares the two texts built by ErrorText with literal expected strings, using no window and no
 * fixture.
 */
#include "ErrorText.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorText, AFullStopIsAddedWhenTheLastCharacterSortsAfterIt)
{
    // The last character's code decides against that of the full stop, 0x2E: "7" (0x37) and "?"
    // (0x3F) lie above it and gain a stop, while the quote (0x27), the bracket (0x29) and the stop
    // itself do not.
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {{"Range check error", "Range check error."},
                 {"Integer overflow", "Integer overflow."},
                 {"Failed to set data for 'Form_Treeweigh_Top'", "Failed to set data for 'Form_Treeweigh_Top'"},
                 {"Done.", "Done."},
                 {"Count 7", "Count 7."},
                 {"Why?", "Why?."},
                 {"(none)", "(none)"},
                 {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(ErrorText::forMessageBox(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown)) << c.message;
}

TEST(ErrorText, ApplicationErrorNamesClassModuleAddressAndMessage)
{
    const QString text = ErrorText::forApplicationError(QStringLiteral("std::runtime_error"), QStringLiteral("NewTreeWeigh"),
                                                        reinterpret_cast<const void*>(0x1234), QStringLiteral("no display"));
    // Two hex digits for each byte of a pointer, so with 8-byte pointers 0x1234 reads
    // 0000000000001234.
    const QString address = QStringLiteral("1234").rightJustified(int(sizeof(void*) * 2), QLatin1Char('0'));
    EXPECT_EQ(text, QStringLiteral("Exception std::runtime_error in module NewTreeWeigh at ") + address
                        + QStringLiteral(".\r\nno display.\r\n"));
}

} // namespace
