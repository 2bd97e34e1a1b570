// The command line's progress display makes its texts from the figures and
// path bytes the walk hands it, and shows whatever it was given last.

#include "CommandLineView.h"
#include "DiscardedDocument.h"
#include "MemoryStream.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The last frame of a progress display drawn into memory: each frame
// begins with "\r\033[K".
std::string lastFrame(MemoryStream& progress)
{
    const std::string written = progress.written();
    const std::size_t at = written.rfind("\r\033[K");
    return at == std::string::npos ? std::string() : written.substr(at + 4);
}

class CommandLineProgress : public ::testing::Test {
protected:
    // Draws a frame now, however soon after the last.
    std::string frame()
    {
        view.clearProgress();
        view.processPendingEvents();
        return lastFrame(progress);
    }

    MemoryStream progress;
    DiscardedDocument document;
    CommandLineView view{CommandLineOptions{}, document, progress.stream(), NumberFormat(QStringLiteral(","), QStringLiteral("."))};
};

TEST_F(CommandLineProgress, ShowsTheFiguresAndTheFolderBytesAsTexts)
{
    ASSERT_TRUE(view.showsProgressNowAndThen());
    EXPECT_EQ(frame(), "0 folders, 0 files, 0.000 MB  ");

    view.setNumDirsFigure(1234);
    view.setNumFilesFigure(5);
    view.setTotSizeFigure(1234.5);
    view.setCurDirBytes("./Docs/a\xff/");
    EXPECT_EQ(frame(), "1,234 folders, 5 files, 1,234.500 MB  ./Docs/a\xEF\xBF\xBD/");
    EXPECT_EQ(view.totalsLine(), QStringLiteral("Folders: 1,234, Files: 5, Total MB: 1,234.500"));
}

TEST_F(CommandLineProgress, ShowsWhatWasSetLastATextOrAFigure)
{
    view.setNumDirsFigure(7);
    view.setNumDirsCaption(QStringLiteral("seven"));
    view.setNumFilesCaption(QStringLiteral("eight"));
    view.setNumFilesFigure(8);
    view.setCurDirBytes("./old/");
    view.setCurDirCaption(QStringLiteral("/start/..."));
    EXPECT_EQ(frame(), "seven folders, 8 files, 0.000 MB  /start/...");

    view.setCurDirBytes("./new/");
    EXPECT_EQ(frame(), "seven folders, 8 files, 0.000 MB  ./new/");
}

} // namespace
