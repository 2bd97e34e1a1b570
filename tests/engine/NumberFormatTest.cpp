#include "NumberFormat.h"
#include "ProbeOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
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
    // As UTF-8, the width still counted in the text's units, where the
    // figure is one the report writes so: a whole count, or a size whose
    // double is that of a whole number of thousandths.
    char bytes[128];
    if (c.decimals == 0 && c.value >= 0 && c.value < NumberFormat::kSmallCountsBelow && c.value == std::trunc(c.value)) {
        const char* const end = fmt.writeCountUtf8(bytes, static_cast<std::uint64_t>(c.value), c.width);
        EXPECT_EQ(std::string(static_cast<const char*>(bytes), end), c.expected);
    }
    const double thousandths = std::round(c.value * 1000);
    if (c.decimals == 3 && c.value >= 0 && thousandths / 1000 == c.value) {
        const char* const end = fmt.writeThousandthsUtf8(bytes, static_cast<std::uint64_t>(thousandths), c.width);
        EXPECT_EQ(std::string(static_cast<const char*>(bytes), end), c.expected);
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

// Sizes in thousands of bytes, shown in megabytes: below 2^40 thousandths
// the whole number's digits are the double's.
TEST(NumberFormatThousandths, AreTheDigitsOfTheSizeInMegabytes)
{
    const NumberFormat formats[] = {NumberFormat(QStringLiteral(","), QStringLiteral(".")),
                                    NumberFormat(QStringLiteral("\u202f"), QStringLiteral(",")),
                                    NumberFormat(QString(), QStringLiteral("."))};
    const double cases[] = {0, 1, 5, 999, 1000, 1001, 12345, 999999, 1000000, 123456789, 9999999999,
                            NumberFormat::kExactThousandthsBelow - 1};
    std::vector<char> bytes;
    const auto written = [&bytes](const NumberFormat& fmt, double thousandths) {
        bytes.resize(fmt.mostSmallFigureBytes(12));
        const char* const end = fmt.writeThousandthsUtf8(bytes.data(), static_cast<std::uint64_t>(thousandths), 12);
        return std::string(static_cast<const char*>(bytes.data()), end);
    };
    for (const NumberFormat& fmt : formats) {
        for (const double thousandths : cases)
            EXPECT_EQ(written(fmt, thousandths), fmt.format(thousandths / 1000.0, 3, 12).toStdString()) << thousandths;
        // Every thousandth in a run, and spread over the range below 2^40.
        for (double thousandths = 0; thousandths < NumberFormat::kExactThousandthsBelow; thousandths = std::floor(thousandths * 1.37 + 1))
            ASSERT_EQ(written(fmt, thousandths), fmt.format(thousandths / 1000.0, 3, 12).toStdString()) << thousandths;
        // The largest count, with its separators.
        bytes.resize(fmt.mostSmallFigureBytes(0));
        const char* const end = fmt.writeCountUtf8(bytes.data(), 999999999999999, 0);
        EXPECT_EQ(std::string(static_cast<const char*>(bytes.data()), end), fmt.format(999999999999999.0, 0).toStdString());
    }
}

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
