// What assistive tools (screen readers, switch access) are told of the
// window: every control's role and name, the relations between captions and
// what they name, the commands' actions, and the one announcement a run makes.
// The same is checked from outside, over the desktop's accessibility bus, by
// the screen-reader test.

#include "TImage.h"
#include "TDirectoryListBox.h"
#include "TWebBrowser.h"
#include "WindowFixture.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>

namespace {

// The texts a widget had each time it was shown: a notification that
// appears is what a screen reader speaks (Qt tells the desktop's
// accessibility bus of every widget shown).
class ShowsRecorder : public QObject {
public:
    explicit ShowsRecorder(QWidget* watched) { watched->installEventFilter(this); }
    QStringList shows;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            shows << static_cast<QWidget*>(watched)->accessibleName();
        return false;
    }
};

class Accessibility : public WindowWithDataFixture {
protected:
    QAccessibleInterface* accessible(const char* name) const
    {
        QWidget* widget = qstrcmp(name, "Form_Treeweigh") == 0 ? form.get() : child<QWidget>(name);
        return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    }

    // The objects that name `name` by the Label relation.
    QStringList labelsOf(const char* name) const
    {
        QStringList labels;
        for (const auto& [other, relation] : accessible(name)->relations(QAccessible::Label))
            labels << other->object()->objectName();
        return labels;
    }

    void runOverData()
    {
        ASSERT_TRUE(child<TDirectoryListBox>("DirectoryListBox_Start")->setDirectory(
            QString::fromStdString(tree.path("Data"))));
        click(child<QWidget>("I_Start"));
        ASSERT_TRUE(child<TWebBrowser>("WB_Files")->isClosed());
    }
};

TEST_F(Accessibility, EveryControlHasARoleAndAName)
{
    showWindow();
    const struct {
        const char* control;
        QAccessible::Role role;
        const char* name;
    } controls[] = {
        {"Form_Treeweigh", QAccessible::Window, "Brimlow - Tree Weigh - Version 3"},
        {"I_Start", QAccessible::Button, "Start Processing"},
        {"I_Abort", QAccessible::Button, "Abort"},
        {"I_Close", QAccessible::Button, "Exit"},
        {"I_About", QAccessible::Button, "About TreeWeigh"},
        {"I_AboutCloset", QAccessible::Button, "Close About Us"},
        {"Image1", QAccessible::Graphic, "TreeWeigh logo"},
        {"P_Folder", QAccessible::Grouping, "Start folder"},
        {"DirectoryListBox_Start", QAccessible::List, "Start folder"},
        {"P_Options", QAccessible::Grouping, "Options"},
        {"CheckBox_SubDirs", QAccessible::CheckBox, "Cascade into Sub-Folders"},
        {"CB_MainOnly", QAccessible::CheckBox, "Display Top Level Totals Only"},
        {"P_FileSelect", QAccessible::Grouping, "Report"},
        {"RB_All", QAccessible::RadioButton, "All Files and Folders"},
        {"RB_FilesOver", QAccessible::RadioButton, "Files Over"},
        {"RB_FoldersOver", QAccessible::RadioButton, "Folders Over"},
        {"E_FileSize", QAccessible::EditableText, "Size in MB"},
        {"P_Searched", QAccessible::Grouping, "Searched"},
        {"P_Found", QAccessible::Grouping, "Found"},
        {"L_NumDirs", QAccessible::StaticText, "Folders"},
        {"L_NumFiles", QAccessible::StaticText, "Files"},
        {"L_TotSize", QAccessible::StaticText, "Total MBytes"},
        {"Panel4", QAccessible::Grouping, "Current folder"},
        {"WB_Files", QAccessible::LayeredPane, "Report pane"},
        {"P_About", QAccessible::Grouping, "About TreeWeigh"},
        {"M_Abount", QAccessible::EditableText, "About TreeWeigh"},
        {"M_About2", QAccessible::EditableText, "Notes"},
    };
    for (const auto& c : controls) {
        QAccessibleInterface* control = accessible(c.control);
        ASSERT_NE(control, nullptr) << c.control;
        EXPECT_EQ(control->role(), c.role) << c.control;
        EXPECT_EQ(control->text(QAccessible::Name), QString::fromUtf8(c.name)) << c.control;
    }
    // A combo box is named by its choice; its description says what it chooses.
    EXPECT_EQ(accessible("DriveComboBox_Start")->role(), QAccessible::ComboBox);
    EXPECT_TRUE(accessible("DriveComboBox_Start")->text(QAccessible::Description).startsWith(QStringLiteral("File system: ")));
    // The radio buttons are told as the group "Report".
    EXPECT_EQ(accessible("RB_FilesOver")->parent()->text(QAccessible::Name), QStringLiteral("Report"));
    // The pictures describe themselves with their tooltips, keys included.
    EXPECT_EQ(accessible("I_Start")->text(QAccessible::Description), QStringLiteral("Start Processing (F5)"));
}

TEST_F(Accessibility, CountersAreNamedWithTheirCaptionsAndFieldsAreLabelledByTheirs)
{
    showWindow();
    child<QLabel>("L_NumDirs")->setText(QStringLiteral("1,356"));
    child<QLabel>("L_TotSize")->setText(QStringLiteral("4.2"));
    EXPECT_EQ(accessible("L_NumDirs")->text(QAccessible::Name), QStringLiteral("Folders: 1,356"));
    EXPECT_EQ(accessible("L_TotSize")->text(QAccessible::Name), QStringLiteral("Total MBytes: 4.2"));
    EXPECT_EQ(accessible("L_NumFiles")->text(QAccessible::Name), QStringLiteral("Files")) << "no figure yet";
    const struct {
        const char* field;
        const char* caption;
    } labelled[] = {
        {"L_NumDirs", "Label_SubDirs"}, {"L_NumFiles", "Label4"}, {"L_TotSize", "Label_TotSpace"},
        {"E_FileSize", "L_FileSize"},   {"M_About2", "Label6"},
    };
    for (const auto& l : labelled)
        EXPECT_EQ(labelsOf(l.field), QStringList{QString::fromLatin1(l.caption)}) << l.field;
}

TEST_F(Accessibility, CommandPicturesArePressedByTheirActionAndTellTheirKeys)
{
    showWindow();
    const struct {
        const char* picture;
        QStringList keys;
    } commands[] = {
        {"I_Start", {QStringLiteral("F5")}},
        {"I_Close", {QStringLiteral("Ctrl+Q")}},
        {"I_Abort", {QStringLiteral("Esc")}},
        {"I_About", {QStringLiteral("F1")}},
        {"I_AboutCloset", {QStringLiteral("Esc")}},
    };
    for (const auto& c : commands) {
        QAccessibleActionInterface* actions = accessible(c.picture)->actionInterface();
        ASSERT_NE(actions, nullptr) << c.picture;
        EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction())) << c.picture;
        EXPECT_EQ(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()), c.keys) << c.picture;
        EXPECT_TRUE(accessible(c.picture)->state().focusable) << c.picture;
    }

    const QString press = QAccessibleActionInterface::pressAction();
    accessible("I_About")->actionInterface()->doAction(press);
    EXPECT_TRUE(child<QWidget>("P_About")->isVisible());
    accessible("I_AboutCloset")->actionInterface()->doAction(press);
    EXPECT_FALSE(child<QWidget>("P_About")->isVisible());
    // A hidden picture cannot be pressed: Abort is not there while no run goes.
    child<QLabel>("L_CurDir")->setText(QStringLiteral("kept"));
    accessible("I_Abort")->actionInterface()->doAction(press);
    EXPECT_EQ(child<QLabel>("L_CurDir")->text(), QStringLiteral("kept"));

    ASSERT_TRUE(child<TDirectoryListBox>("DirectoryListBox_Start")->setDirectory(
        QString::fromStdString(tree.path("Data"))));
    accessible("I_Start")->actionInterface()->doAction(press);
    EXPECT_TRUE(child<TWebBrowser>("WB_Files")->isClosed()) << "the run was made";
}

TEST_F(Accessibility, ARunEndsWithOneAnnouncementOfItsTotalsAndSaysWhenItWasAborted)
{
    showWindow();
    QWidget* announcer = child<QWidget>("RunAnnouncer");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(announcer)->role(), QAccessible::Notification);
    EXPECT_TRUE(announcer->isHidden()) << "nothing to tell before a run";
    ShowsRecorder told(announcer);
    runOverData();
    // Data: a.bin (5,000 bytes) and three folders below it with 2,000 bytes each.
    EXPECT_EQ(told.shows, QStringList{QStringLiteral("Run finished: 3 folders, 4 files, 0.011 MB.")});
    EXPECT_EQ(QAccessible::queryAccessibleInterface(announcer)->text(QAccessible::Name), told.shows.value(0));

    // Aborted at its first event point: nothing is told while the run goes.
    told.shows.clear();
    QStringList toldDuringRun{QStringLiteral("not looked at")};
    QTimer::singleShot(0, form.get(), [&] {
        toldDuringRun = told.shows;
        click(child<QWidget>("I_Abort"));
    });
    click(child<QWidget>("I_Start"));
    EXPECT_EQ(toldDuringRun, QStringList{});
    ASSERT_EQ(told.shows.size(), 1);
    EXPECT_TRUE(told.shows[0].startsWith(QStringLiteral("Run aborted: the report and its totals are partial. ")))
        << told.shows[0].toStdString();
    EXPECT_TRUE(told.shows[0].endsWith(QStringLiteral(" MB so far."))) << told.shows[0].toStdString();
}

} // namespace
