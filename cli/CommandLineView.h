#pragma once

#include "CommandLineOptions.h"
#include "NumberFormat.h"
#include "ProgressLabel.h"
#include "ScanView.h"
#include "Utf8Text.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

// The window's controls, held in memory for a run without a window. While
// stderr is a terminal, the events points show a one-line progress display.
// What could not be read is named on `messages` (stderr) as the walk meets it.
class CommandLineView : public ScanView {
public:
    static constexpr long long kUnreadableLinesShown = 100;

    CommandLineView(const CommandLineOptions& options, ReportDocument& document, std::FILE* progress,
                    const NumberFormat& numberFormat, std::FILE* messages = stderr);

    // Checked at every event point: when it returns true, `onAbort` runs once,
    // as a click on Abort would.
    void setAbortSource(std::function<bool()> requested, std::function<void()> onAbort);

    bool debugChecked() const override { return m_options.debug; }
    bool filesOverChecked() const override { return m_options.mode == CommandLineOptions::Mode::FilesOver; }
    bool foldersOverChecked() const override { return m_options.mode == CommandLineOptions::Mode::FoldersOver; }
    QString fileSizeText() const override { return m_options.sizeText; }
    bool mainOnlyChecked() const override { return m_options.topLevelOnly; }
    void setMainOnlyChecked(bool checked) override { m_options.topLevelOnly = checked; }
    bool subDirsChecked() const override { return m_options.cascade; }
    QString startDirectory() const override
    {
        return Utf8Text::decode(std::string_view(m_options.folder.constData(), std::size_t(m_options.folder.size())));
    }
    QByteArray startDirectoryBytes() const override { return m_options.folder; }

    void showProgressPanels() override {}
    void setStartAndCloseVisible(bool) override {}
    void setAbortVisible(bool) override {}
    void setCurDirCaption(const QString& text) override
    {
        m_curDir = text;
        m_curDirBytes.clear();
        m_curDirIsBytes = false;
    }
    void setNumFilesCaption(const QString& text) override { m_numFiles.setText(text); }
    void setNumDirsCaption(const QString& text) override { m_numDirs.setText(text); }
    void setTotSizeCaption(const QString& text) override { m_totSize.setText(text); }

    // The display is drawn at most ten times a second: its texts are made then.
    bool showsProgressNowAndThen() const override { return true; }
    void setCurDirBytes(std::string_view relativePath) override
    {
        m_curDirBytes.assign(relativePath);
        m_curDirIsBytes = true;
    }
    void setNumFilesFigure(double files) override { m_numFiles.setFigure(files); }
    void setNumDirsFigure(double folders) override { m_numDirs.setFigure(folders); }
    void setTotSizeFigure(double megabytes) override { m_totSize.setFigure(megabytes); }

    void processPendingEvents() override;
    bool switchesChangeDuringRuns() const override { return false; }

    ReportDocument& reportDocument() override { return m_document; }

    // One line per folder or entry that could not be read, up to
    // kUnreadableLinesShown; the rest are counted.
    void reportUnreadable(const QString& relativePath, int error) override;
    long long unreadableCount() const { return m_unreadable; }
    // The count of those not named, when there are any: after the run.
    void writeUnreadableSummary();

    // "Folders: …, Files: …, Total MB: …" from the three labels.
    QString totalsLine() const;
    // Removes the progress display before the final lines are written.
    void clearProgress();

private:
    CommandLineOptions m_options;
    ReportDocument& m_document;
    std::FILE* m_progress; // null: no progress display
    std::FILE* m_messages;
    NumberFormat m_numberFormat;
    long long m_unreadable = 0;
    std::function<bool()> m_abortRequested;
    std::function<void()> m_onAbort;
    bool m_aborted = false;
    std::chrono::steady_clock::time_point m_lastShown{};
    bool m_progressShown = false;
    // What the progress display shows for a label the walk has not set yet.
    const QString m_noCount;
    const QString m_noSize;

    // The current folder: a text, or the bytes of its relative path.
    QString m_curDir;
    std::string m_curDirBytes;
    bool m_curDirIsBytes = false;
    ProgressLabel m_numFiles{0};
    ProgressLabel m_numDirs{0};
    ProgressLabel m_totSize{3};
};
