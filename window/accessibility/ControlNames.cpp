#include "ControlNames.h"

#include <QCoreApplication>
#include <QLabel>
#include <QWidget>

namespace {

struct ControlName {
    const char* objectName;
    const char* name;        // empty: the control's own text names it
    const char* description; // empty: the tooltip describes it, if any
};

// The boxes are groups to assistive tools (see AccessibleControls); their
// names are their titles, which the boxes' title labels show.
const ControlName kControlNames[] = {
    {"I_Start", QT_TRANSLATE_NOOP("ControlNames", "Start Processing"), ""},
    {"I_Abort", QT_TRANSLATE_NOOP("ControlNames", "Abort"), ""},
    {"I_Close", QT_TRANSLATE_NOOP("ControlNames", "Exit"), ""},
    {"I_About", QT_TRANSLATE_NOOP("ControlNames", "About TreeWeigh"), ""},
    {"I_AboutCloset", QT_TRANSLATE_NOOP("ControlNames", "Close About Us"), ""},
    {"Image1", QT_TRANSLATE_NOOP("ControlNames", "TreeWeigh logo"), ""},
    {"P_Folder", QT_TRANSLATE_NOOP("ControlNames", "Start folder"), ""},
    // A combo box is named by its choice (Qt's rule on this desktop): the
    // description says what it chooses.
    {"DriveComboBox_Start", "",
     QT_TRANSLATE_NOOP("ControlNames", "File system: the mounted file system to choose the start folder on")},
    {"DirectoryListBox_Start", QT_TRANSLATE_NOOP("ControlNames", "Start folder"),
     QT_TRANSLATE_NOOP("ControlNames", "The folder the run starts from: open a folder to go into it")},
    {"P_Searched", QT_TRANSLATE_NOOP("ControlNames", "Searched"), ""},
    {"P_Found", QT_TRANSLATE_NOOP("ControlNames", "Found"), ""},
    {"P_Options", QT_TRANSLATE_NOOP("ControlNames", "Options"), ""},
    {"P_FileSelect", QT_TRANSLATE_NOOP("ControlNames", "Report"), ""},
    {"E_FileSize", QT_TRANSLATE_NOOP("ControlNames", "Size in MB"),
     QT_TRANSLATE_NOOP("ControlNames", "Files or folders over this size are listed")},
    {"Panel4", QT_TRANSLATE_NOOP("ControlNames", "Current folder"), ""},
    {"L_CurDir", "", QT_TRANSLATE_NOOP("ControlNames", "The folder the run reads, or how the last run ended")},
    {"WB_Files", QT_TRANSLATE_NOOP("ControlNames", "Report pane"), ""},
    {"P_About", QT_TRANSLATE_NOOP("ControlNames", "About TreeWeigh"), ""},
    {"M_Abount", QT_TRANSLATE_NOOP("ControlNames", "About TreeWeigh"), ""},
    {"M_About2", QT_TRANSLATE_NOOP("ControlNames", "Notes"), ""},
};

// A caption and the field it names: assistive tools relate the two.
struct CaptionOf {
    const char* caption;
    const char* field;
};

const CaptionOf kCaptions[] = {
    {"L_FileSize", "E_FileSize"},
    {"Label6", "M_About2"},
};

// The counters and their captions, in the same box.
const CaptionOf kCounterCaptions[] = {
    {"Label_SubDirs", "L_NumDirs"},
    {"Label4", "L_NumFiles"},
    {"Label_TotSpace", "L_TotSize"},
};

QString translated(const char* text)
{
    return QCoreApplication::translate("ControlNames", text);
}

} // namespace

void ControlNames::apply(QWidget* form)
{
    for (const ControlName& control : kControlNames) {
        auto* widget = form->findChild<QWidget*>(QLatin1String(control.objectName));
        if (!widget)
            continue;
        if (*control.name)
            widget->setAccessibleName(translated(control.name));
        if (*control.description)
            widget->setAccessibleDescription(translated(control.description));
    }
    for (const CaptionOf& pair : kCaptions) {
        auto* caption = form->findChild<QLabel*>(QLatin1String(pair.caption));
        auto* field = form->findChild<QWidget*>(QLatin1String(pair.field));
        if (caption && field)
            caption->setBuddy(field);
    }
}

QLabel* ControlNames::captionOf(const QLabel* counter)
{
    if (!counter->parentWidget())
        return nullptr;
    for (const CaptionOf& pair : kCounterCaptions)
        if (counter->objectName() == QLatin1String(pair.field))
            return counter->parentWidget()->findChild<QLabel*>(QLatin1String(pair.caption), Qt::FindDirectChildrenOnly);
    return nullptr;
}
