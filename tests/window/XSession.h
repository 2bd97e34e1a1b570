#pragma once

#include "TempTree.h"

#include <string>
#include <sys/types.h>

// An X server of its own (Xvfb, on a display number that it picks itself,
// so that sessions never collide) with the openbox window manager: the frame
// around a window comes from a real window manager, which adds it only once
// the window is mapped. Both end with the session, or with the process that
// started them.
class XSession {
public:
    // Throws std::runtime_error, saying what is missing, when either cannot
    // be started.
    XSession(int width, int height);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // ":<number>", for DISPLAY.
    const std::string& display() const { return m_display; }

private:
    void startServer(int width, int height);
    void startWindowManager();

    TempTree m_home; // the window manager's own configuration, and logs
    std::string m_display;
    pid_t m_server = -1;
    pid_t m_windowManager = -1;
};
