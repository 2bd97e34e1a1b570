#pragma once

class QLabel;
class QWidget;

// The names and descriptions assistive tools give the window's controls,
// kept together here: a control's text or tooltip says what it is to a
// sighted user; these say it to a screen reader's user, where the control
// itself does not (a picture, a field without a caption of its own, a box of
// controls, a counter). Translated as the window is.
class ControlNames {
public:
    // Names the controls of `form` (the main window) found by their object
    // names, and gives labels their fields.
    static void apply(QWidget* form);
    // The caption of a counter of the progress panels ("Folders" for the
    // count of folders); null for any other label.
    static QLabel* captionOf(const QLabel* counter);
};
