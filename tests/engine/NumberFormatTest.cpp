#include "NumberFormat.h"
#include "ProbeOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct FormatCase {
    const char* thousands;
    const char* decimal;
    double value;
    int decimals;
    int width;
    const char* expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.expected; }

class NumberFormatCases : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumberFormatCases, FormatsWithTheGivenSeparators)
{
    const FormatCase& c = GetParam();
    const NumberFormat fmt(QString::fromUtf8(c.thousands), QString::fromUtf8(c.decimal));
    EXPECT_EQ(fmt.format(c.value, c.decimals, c.width).toStdString(), c.expected);
    // Appended to a row begun before it: the padding counts the number only.
    QString row = QStringLiteral("<td>");
    fmt.append(row, c.value, c.decimals, c.width);
    EXPECT_EQ(row.toStdString(), std::string("<td>") + c.expected);
    // As UTF-8, the width still counted in the text's units.
    std::string bytes = "<td>";
    fmt.appendUtf8(bytes, c.value, c.decimals, c.width);
    EXPECT_EQ(bytes, std::string("<td>") + c.expected);
}

// Sizes in thousands of bytes, shown in megabytes: the whole number's digits
// are the double's, and what is no whole number or too large for that is
// written from the double.
TEST(NumberFormatThousandths, AreTheDigitsOfTheSizeInMegabytes)
{
    const NumberFormat formats[] = {NumberFormat(QStringLiteral(","), QStringLiteral(".")),
                                    NumberFormat(QStringLiteral("\u202f"), QStringLiteral(",")),
                                    NumberFormat(QString(), QStringLiteral("."))};
    const double cases[] = {0, 1, 5, 999, 1000, 1001, 12345, 999999, 1000000, 123456789, 9999999999,
                            1099511627775.0, 1099511627776.0, 4503599627370495.0, 1e18, 1e300, 1.5, 2.0005};
    for (const NumberFormat& fmt : formats) {
        for (const double thousandths : cases) {
            std::string bytes = "x";
            fmt.appendThousandthsUtf8(bytes, thousandths, 12);
            EXPECT_EQ(bytes, "x" + fmt.format(thousandths / 1000.0, 3, 12).toStdString()) << thousandths;
        }
        // Every thousandth in a run, and spread over the range below 2^40.
        for (double thousandths = 0; thousandths < 1099511627776.0; thousandths = thousandths * 1.37 + 1) {
            std::string bytes;
            fmt.appendThousandthsUtf8(bytes, thousandths, 12);
            ASSERT_EQ(bytes, fmt.format(thousandths / 1000.0, 3, 12).toStdString()) << thousandths;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, NumberFormatCases,
    ::testing::Values(
        // "%12.3n"
        FormatCase{",", ".", 1234.567, 3, 12, "   1,234.567"},
        FormatCase{",", ".", 0.5, 3, 12, "       0.500"},
        FormatCase{",", ".", 123456789.012, 3, 12, "123,456,789.012"},
        FormatCase{".", ",", 1234.567, 3, 12, "   1.234,567"},
        FormatCase{",", ".", 150.1, 3, 12, "     150.100"},
        FormatCase{",", ".", 0.001, 3, 12, "       0.001"},
        // "%.0n"
        FormatCase{",", ".", 1234, 0, 0, "1,234"},
        FormatCase{",", ".", 0, 0, 0, "0"},
        FormatCase{",", ".", 999, 0, 0, "999"},
        FormatCase{",", ".", 1000000, 0, 0, "1,000,000"},
        FormatCase{".", ",", 1234567, 0, 0, "1.234.567"},
        // "%12n" and "%.3n"
        FormatCase{",", ".", 150000, 2, 12, "  150,000.00"},
        FormatCase{",", ".", 153.103, 3, 0, "153.103"},
        FormatCase{",", ".", -1234.5, 1, 0, "-1,234.5"},
        // rounded as printf rounds the double's exact value
        FormatCase{",", ".", 0.0005, 3, 0, "0.001"},           // just above the half
        FormatCase{",", ".", 1.0005, 3, 0, "1.000"},           // just below it
        FormatCase{",", ".", 999.9995, 3, 12, "   1,000.000"}, // the carry gains a separator
        FormatCase{",", ".", 2.5, 0, 0, "2"},                  // an exact half goes to even
        FormatCase{",", ".", 1e20, 0, 0, "100,000,000,000,000,000,000"},
        // separators of other regions, several characters long or not ASCII
        FormatCase{"\u202f", ",", 1234567.891, 3, 0, "1\u202f234\u202f567,891"},
        FormatCase{"", ".", 1234567, 0, 0, "1234567"}));

// Runs the probe with exactly `environment` and returns what it printed.
std::string systemFormatUnder(const std::vector<std::string>& environment)
{
    return probeOutput(SYSTEM_NUMBER_FORMAT, TREEWEIGH_EMULATOR, environment);
}

// The separators follow the locale variables of the process, in their order
// of precedence, from the locale data Qt carries (none need be installed).
// The probe runs with only the variables given, so the test's own locale
// plays no part.
TEST(NumberFormatSystem, SeparatorsFollowTheLocaleVariables)
{
    const struct {
        std::vector<std::string> environment;
        const char* expected;
    } cases[] = {
        {{"LC_ALL=C"}, "1,234,567.500"},
        {{"LC_ALL=POSIX"}, "1,234,567.500"},
        {{"LC_ALL=de_DE.UTF-8"}, "1.234.567,500"},
        {{"LANG=de_DE.UTF-8"}, "1.234.567,500"},
        {{"LANG=en_US.UTF-8", "LC_NUMERIC=de_DE.UTF-8"}, "1.234.567,500"}, // numbers by LC_NUMERIC
        {{"LC_ALL=en_US.UTF-8", "LC_NUMERIC=de_DE.UTF-8"}, "1,234,567.500"}, // LC_ALL over all
        {{"LC_ALL=C", "LANG=de_DE.UTF-8"}, "1,234,567.500"},
    };
    for (const auto& c : cases) {
        std::string variables;
        for (const std::string& v : c.environment)
            variables += v + " ";
        EXPECT_EQ(systemFormatUnder(c.environment), c.expected) << variables;
    }
}

} // namespace
