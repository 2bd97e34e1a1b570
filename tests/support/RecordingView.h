#pragma once

#include "ReportDocument.h"
#include "ScanView.h"

#include <QString>
#include <QStringList>

#include <functional>

// A report document kept in memory, with a record of its operations.
class StringDocument : public ReportDocument {
public:
    void clear() override;
    void write(const QString& text) override { m_text += text; }
    void close() override { m_closed = true; }

    QString text() const { return m_text; }
    bool closed() const { return m_closed; }
    int clears() const { return m_clears; }

private:
    QString m_text;
    bool m_closed = false;
    int m_clears = 0;
};

// The window's controls as plain fields; every event point calls `onEvents`
// so that a test can act there as a user would (press Abort, change a mode).
class RecordingView : public ScanView {
public:
    bool debug = false;
    bool filesOver = false;
    bool foldersOver = false;
    QString sizeText = QStringLiteral("100");
    bool mainOnly = true;
    bool subDirs = true;
    QString directory;
    QByteArray directoryBytes; // when set, the start folder as the file system names it

    bool panelsShown = false;
    bool startAndCloseVisible = true;
    bool abortVisible = false;
    QString curDir, numFiles, numDirs, totSize;
    QStringList curDirHistory;
    QStringList unreadable; // "path: errno" for each folder or entry the walk could not read
    int eventPoints = 0;
    std::function<void(RecordingView&)> onEvents;
    StringDocument document;

    bool debugChecked() const override { return debug; }
    bool filesOverChecked() const override { return filesOver; }
    bool foldersOverChecked() const override { return foldersOver; }
    QString fileSizeText() const override { return sizeText; }
    bool mainOnlyChecked() const override { return mainOnly; }
    void setMainOnlyChecked(bool checked) override { mainOnly = checked; }
    bool subDirsChecked() const override { return subDirs; }
    QString startDirectory() const override { return directory; }
    QByteArray startDirectoryBytes() const override
    {
        return directoryBytes.isNull() ? ScanView::startDirectoryBytes() : directoryBytes;
    }

    void showProgressPanels() override { panelsShown = true; }
    void setStartAndCloseVisible(bool visible) override { startAndCloseVisible = visible; }
    void setAbortVisible(bool visible) override { abortVisible = visible; }
    void setCurDirCaption(const QString& text) override;
    void setNumFilesCaption(const QString& text) override { numFiles = text; }
    void setNumDirsCaption(const QString& text) override { numDirs = text; }
    void setTotSizeCaption(const QString& text) override { totSize = text; }
    void processPendingEvents() override;
    void reportUnreadable(const QString& relativePath, int error) override
    {
        unreadable << relativePath + QStringLiteral(": ") + QString::number(error);
    }

    ReportDocument& reportDocument() override { return document; }
};
