#pragma once

#include <QString>

#include <functional>

class TForm_Treeweigh;

// The program from start-up to halt; returns the process's exit code: 0
// after a normal end, 1 after an error that escaped start-up or shut-down.
struct ProgramHooks {
    // Runs once the window is shown, before the event loop.
    std::function<void(TForm_Treeweigh&)> afterShow;
    // Shows the "Application Error" text; a message box unless replaced.
    std::function<void(const QString& text)> showApplicationError;
};

int runTreeWeigh(int& argc, char** argv, const ProgramHooks& hooks = {});
