#pragma once

#include "ScanView.h"

// The view's switches as the walk reads them: read again after each event
// point, the only place where the user can change one during a run, so that
// the walk asks the view once per event point instead of once per entry.
struct ViewSwitches {
    bool filesOver = false;
    bool foldersOver = false;
    bool mainOnly = false;
    bool subDirs = false;

    static ViewSwitches of(const ScanView& view)
    {
        return {view.filesOverChecked(), view.foldersOverChecked(), view.mainOnlyChecked(), view.subDirsChecked()};
    }
};
