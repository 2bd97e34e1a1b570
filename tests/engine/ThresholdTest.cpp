// The size entry's text becomes the threshold of the Over modes.

#include "EngineTestHelpers.h"
#include "TempTree.h"
#include "ThresholdText.h"

#include <gtest/gtest.h>

namespace {

struct ThresholdCase {
    const char* text;
    std::int32_t expected;
};

void PrintTo(const ThresholdCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ThresholdCases : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(ThresholdCases, ConvertsAsTheSizeEntryIsRead)
{
    EXPECT_EQ(thresholdTextToInt(QString::fromUtf8(GetParam().text)), GetParam().expected)
        << "text '" << GetParam().text << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ThresholdCases,
    ::testing::Values(ThresholdCase{"100", 100}, ThresholdCase{"", 0}, ThresholdCase{"abc", 0},
                      ThresholdCase{"1 ", 0}, ThresholdCase{"  7", 7}, ThresholdCase{"+5", 5},
                      ThresholdCase{"-5", -5}, ThresholdCase{"1.5", 0}, ThresholdCase{"1,000", 0},
                      ThresholdCase{"$64", 100}, ThresholdCase{"0x64", 100}, ThresholdCase{"0X64", 100},
                      ThresholdCase{"x64", 100}, ThresholdCase{"X64", 100}, ThresholdCase{"-$10", -16},
                      ThresholdCase{"$", 0}, ThresholdCase{"0x", 0}, ThresholdCase{"$6g", 0},
                      ThresholdCase{"$7FFFFFFF", 2147483647}, ThresholdCase{"$FFFFFFFF", -1},
                      ThresholdCase{"$80000000", INT32_MIN}, ThresholdCase{"$000000064", 0},
                      ThresholdCase{"$-1", 0}, ThresholdCase{"$+1", 0}, ThresholdCase{"0x 1", 0},
                      ThresholdCase{"$\uFF11", 0},
                      ThresholdCase{"2147483647", 2147483647}, ThresholdCase{"-2147483648", INT32_MIN},
                      ThresholdCase{"2147483648", 0}, ThresholdCase{"99999999999999999999", 0},
                      ThresholdCase{"007", 7}, ThresholdCase{"+", 0}, ThresholdCase{"- 5", 0},
                      ThresholdCase{"\t5", 0}, ThresholdCase{"\u0661\u0662", 0}));

class ThresholdOfARun : public ::testing::Test {
protected:
    TempTree tree;
    ScanFixture fx;
    void SetUp() override { fx.view.directory = QString::fromStdString(tree.root()); }
};

TEST_F(ThresholdOfARun, OverModesStoreThousandsOfBytes)
{
    const struct {
        bool filesOver;
        const char* text;
        double nMinSize;
    } cases[] = {{true, "100", 100000.0}, {false, "-5", -5000.0}, {true, "2147483", 2147483000.0},
                 {false, "0x64", 100000.0}, {true, "junk", 0.0}};
    for (const auto& c : cases) {
        fx.view.filesOver = c.filesOver;
        fx.view.foldersOver = !c.filesOver;
        fx.view.sizeText = QString::fromUtf8(c.text);
        fx.run();
        EXPECT_EQ(fx.scan->state().nMinSize, c.nMinSize) << c.text;
    }
}

TEST_F(ThresholdOfARun, AllModeNeverReadsTheEntry)
{
    fx.view.filesOver = true;
    fx.view.sizeText = QStringLiteral("7");
    fx.run();
    fx.view.filesOver = false;
    fx.view.sizeText = QStringLiteral("2147484"); // would overflow if it were read
    EXPECT_NO_THROW(fx.run());
    EXPECT_EQ(fx.scan->state().nMinSize, 7000.0);
}

TEST_F(ThresholdOfARun, OverflowEndsTheRunBeforeAnythingIsWritten)
{
    fx.run();
    const QString previousReport = fx.view.document.text();
    const int clears = fx.view.document.clears();

    fx.view.foldersOver = true;
    fx.view.sizeText = QStringLiteral("2147484");
    try {
        fx.run();
        FAIL() << "no error";
    } catch (const EIntOverflow& error) {
        EXPECT_STREQ(error.what(), "Integer overflow");
    }
    EXPECT_EQ(fx.view.document.clears(), clears);
    EXPECT_EQ(fx.view.document.text(), previousReport);
    EXPECT_TRUE(fx.view.startAndCloseVisible);
    EXPECT_FALSE(fx.view.abortVisible);

    fx.view.sizeText = QStringLiteral("-2147484");
    EXPECT_THROW(fx.run(), EIntOverflow);
}

} // namespace
