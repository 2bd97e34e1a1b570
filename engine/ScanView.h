#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string_view>

class ReportDocument;

// What a scan run reads from and writes to the window's controls. The engine
// calls each operation at the moment it needs it, so a control changed while
// pending events are processed takes effect for the rest of the run.
class ScanView {
public:
    virtual ~ScanView() = default;

    virtual bool debugChecked() const = 0;       // CB_Debug
    virtual bool filesOverChecked() const = 0;   // RB_FilesOver
    virtual bool foldersOverChecked() const = 0; // RB_FoldersOver
    virtual QString fileSizeText() const = 0;    // E_FileSize
    virtual bool mainOnlyChecked() const = 0;    // CB_MainOnly
    virtual void setMainOnlyChecked(bool checked) = 0;
    virtual bool subDirsChecked() const = 0;     // CheckBox_SubDirs
    virtual QString startDirectory() const = 0;  // DirectoryListBox_Start.Directory
    // The start folder as the file system names it. The text above is what
    // rows and labels show; where a name is not UTF-8 it reads U+FFFD, and
    // only these bytes still open the folder.
    virtual QByteArray startDirectoryBytes() const { return QFile::encodeName(startDirectory()); }

    virtual void showProgressPanels() = 0;                // P_Searched, P_Found
    virtual void setStartAndCloseVisible(bool visible) = 0; // I_Start, I_Close
    virtual void setAbortVisible(bool visible) = 0;         // I_Abort
    virtual void setCurDirCaption(const QString& text) = 0;   // L_CurDir
    virtual void setNumFilesCaption(const QString& text) = 0; // L_NumFiles
    virtual void setNumDirsCaption(const QString& text) = 0;  // L_NumDirs
    virtual void setTotSizeCaption(const QString& text) = 0;  // L_TotSize

    virtual void processPendingEvents() = 0;
    // Whether the user can change a switch above while a run processes its
    // pending events (the window's); where none can (the command line's), the
    // walk reads them once a run instead of at every event point.
    virtual bool switchesChangeDuringRuns() const { return true; }

    // Whether the view shows the progress only now and then (a terminal's
    // line, redrawn a few times a second) rather than at every event point.
    // Such a view is given the current folder as its relative path's bytes
    // and the labels as figures, and makes their texts only when it draws;
    // any other view gets the captions' texts above. Asked once a run.
    virtual bool showsProgressNowAndThen() const { return false; }
    virtual void setCurDirBytes(std::string_view /*relativePath*/) {} // "./Docs/"
    virtual void setNumFilesFigure(double /*files*/) {}
    virtual void setNumDirsFigure(double /*folders*/) {}
    virtual void setTotSizeFigure(double /*megabytes*/) {}

    // A folder that could not be opened or listed, or an entry that could not
    // be sized, by its path as the report writes it ("./x/", "./x/f") and the
    // errno. The walk goes on without it; by default nothing is shown.
    virtual void reportUnreadable(const QString& /*relativePath*/, int /*error*/) {}

    // The document of the report pane (WB_Files).
    virtual ReportDocument& reportDocument() = 0;
};
