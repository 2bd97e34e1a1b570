#pragma once

// Gives assistive tools the window's own controls as what they are: the
// window a frame, the command pictures buttons, the named boxes groups, the
// counters texts named with their captions, the run's notification one.
// Other controls keep what Qt gives them.
class AccessibleControls {
public:
    // Once, before the window is made.
    static void install();
};
