// The report pane: a run's document shown while it is written, the last
// report kept until the next one begins, and markup beyond the report's shown
// by the rich-text view.

#include "QtPrinters.h"
#include "ReportTableView.h"
#include "ReportTexts.h"
#include "SampleReports.h"
#include "SetUpFaces.h"
#include "TWebBrowser.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontInfo>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <vector>

// Drives a TWebBrowser through its write cycle of clear, one or more writes and close, and checks
// what the user sees at each stage. Reports go to the table view, whose row index and scroll range
// are read directly. A document with markup the table view does not take ends up in the rich-text
// fallback view, and the text is then read through the pane whichever view holds it. The error
// list declared here is shared by the whole program, so it is emptied before each test.
extern QStringList gReportedErrors;

namespace {

class Pane : public ::testing::Test {
protected:
    std::unique_ptr<TWebBrowser> pane = std::make_unique<TWebBrowser>();
    ReportTableView* view() const { return pane->tableView(); }

    void SetUp() override
    {
        gReportedErrors.clear();
        pane->resize(768, 553);
        pane->show();
        // Waits for exposure because the tests compare scroll ranges and laid-out positions, which
        // need a window of real size.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    }
    // Writes a whole document as one finished run; tests that look at the pane before the close
    // make the calls themselves.
    void show(const QString& document)
    {
        pane->clear();
        pane->write(document);
        pane->close();
        QApplication::processEvents();
    }
};

TEST_F(Pane, RowsAppearWhileTheRunWritesThem)
{
    pane->clear();
    const QString document = folderReport(200);
    // Cuts inside the row of folder 100: folders 0 to 99 are complete, so 100 rows and the header
    // make 101. The second write starts at the same index, so no character is lost or repeated.
    pane->write(document.left(document.indexOf(QStringLiteral("./f100/"))));
    QApplication::processEvents();
    EXPECT_FALSE(pane->isClosed());
    EXPECT_EQ(view()->index().rowCount(), 101) << "the header and 100 rows; the cut row waits";
    EXPECT_GT(view()->documentSize().height(), 0) << "shown before the close";
    pane->write(document.mid(document.indexOf(QStringLiteral("./f100/"))) + ReportTexts::footer());
    pane->close();
    EXPECT_EQ(view()->index().rowCount(), 201);
    // The scroll range is in pixels and ends where the last row meets the viewport's bottom edge.
    EXPECT_EQ(view()->verticalScrollBar()->maximum(),
              view()->documentSize().height() - view()->viewport()->height());
}

TEST_F(Pane, TheLastReportStaysUntilTheNextRunWritesItsFirstPiece)
{
    show(folderReport(3) + ReportTexts::footer());
    // Clearing alone must not blank the pane; the old rows go only with the first write after it.
    pane->clear();
    EXPECT_TRUE(pane->toPlainText().contains(QStringLiteral("./f2/")));
    pane->write(ReportTexts::head());
    EXPECT_FALSE(pane->toPlainText().contains(QStringLiteral("./f2/")));
    EXPECT_EQ(pane->documentText(), ReportTexts::head());
}

TEST_F(Pane, OtherMarkupIsShownByTheRichTextViewWithoutADialog)
{
    const QString document = QStringLiteral("<body><p>Some <i>other</i> document</p>"
                                            "<table><tr><td>cell</td></tr></table></body>");
    show(document);
    EXPECT_TRUE(pane->showsFallback());
    ASSERT_NE(pane->fallbackView(), nullptr);
    EXPECT_TRUE(pane->toPlainText().contains(QStringLiteral("Some other document")));
    EXPECT_TRUE(pane->toPlainText().contains(QStringLiteral("cell")));
    EXPECT_EQ(pane->documentText(), document);
    EXPECT_TRUE(gReportedErrors.isEmpty());
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->isVisible() && top != pane.get() && top->isWindow() && top->inherits("QDialog")) << "no dialog";

    // The next report is the table view's again.
    show(folderReport(3) + ReportTexts::footer());
    EXPECT_FALSE(pane->showsFallback());
    EXPECT_TRUE(pane->toPlainText().contains(QStringLiteral("./f2/")));
}

TEST_F(Pane, TheRichTextViewDrawsAReportWithTheSameFacesAndRowPitch)
{
    // With a face missing, Qt would substitute another, and both the family and the pitch checks
    // would fail for that reason alone.
    if (const std::string missing = missingSetUpFaces(); !missing.empty())
        GTEST_SKIP() << missing;
    // The one italic cell is enough to send the whole report to the rich-text view.
    show(folderReport(5) + QStringLiteral("  <tr><td><i>odd</i></td></tr>\r\n") + ReportTexts::footer());
    ASSERT_TRUE(pane->showsFallback());
    QTextDocument* document = pane->fallbackView()->document();
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    std::vector<int> rowTops;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.text().isEmpty())
            continue;
        for (auto it = block.begin(); !it.atEnd(); ++it)
            EXPECT_EQ(QFontInfo(it.fragment().charFormat().font()).family(), QStringLiteral("Liberation Mono"))
                << it.fragment().text().toStdString();
        // Cells of one row are separate blocks with the same top, so a top equal to the last one
        // adds no row.
        const int top = int(layout->blockBoundingRect(block).top());
        if (rowTops.empty() || rowTops.back() != top)
            rowTops.push_back(top);
    }
    // The header, five rows and the odd one: as the table view lays them out.
    ASSERT_EQ(rowTops.size(), 7u);
    // The header's pitch is 20 pixels, and each later row follows 16 below the one before.
    EXPECT_EQ(rowTops[1] - rowTops[0], 16 + 2 + 2);
    for (std::size_t r = 2; r < rowTops.size(); ++r)
        EXPECT_EQ(rowTops[r] - rowTops[r - 1], 14 + 2) << r;
}

TEST_F(Pane, ADocumentThatTurnsOutUnsupportedMidRunIsShownWholeAtItsClose)
{
    pane->clear();
    // No footer yet: the run is still open, and so far everything written suits the table view.
    pane->write(folderReport(3));
    EXPECT_FALSE(pane->showsFallback());
    pane->write(QStringLiteral("  <tr><td><i>odd</i></td></tr>\r\n"));
    pane->write(ReportTexts::footer());
    pane->close();
    EXPECT_TRUE(pane->showsFallback());
    EXPECT_TRUE(pane->toPlainText().contains(QStringLiteral("odd")));
    // Rows written before the odd one must reach the fallback view too, not just what came after
    // it.
    EXPECT_TRUE(pane->toPlainText().contains(QStringLiteral("./f2/")));
}

} // namespace
