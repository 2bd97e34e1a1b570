#pragma once

#include "WalkOptions.h"

#include <QKeySequence>
#include <QObject>
#include <QString>

class QLabel;
class QMenu;
class QPoint;
class QWidget;

// The Options box's context menu: "Stay on One File System", "Size on
// Disk" and "Exclude…", the walk options a run takes. They are read from the
// settings file at start and written there only when the user changes one.
// While any is on, the box's title carries a mark, and its tooltip says
// which are on; in every state the tooltip says that a right click, or the
// window's key for it (kKey), opens the menu.
class OptionsMenu : public QObject {
    Q_OBJECT

public:
    // Opens the menu from the keyboard anywhere in the window.
    static inline const QKeySequence kKey{Qt::ALT | Qt::Key_O};

    OptionsMenu(QWidget* box, QLabel* title);

    const WalkOptions& options() const { return m_options; }

    // The menu as it opens, its items checked as the options are.
    QMenu* makeMenu();

    // The menu under the box's title, its first item chosen, for the keyboard.
    void showMenuFromKeyboard();

    void setOneFileSystem(bool on);
    void setSizeOnDisk(bool on);
    // Asks for the exclude patterns and takes them when the user confirms.
    void editExcludes();
    void setExcludes(std::vector<std::string> patterns);

private:
    void showMenu(const QPoint& pos);
    void showMenuAt(const QPoint& globalPos, bool firstItemChosen);
    void changed();
    void showState();

    QWidget* m_box;
    QLabel* m_title;
    const QString m_plainTitle;
    WalkOptions m_options;
};
