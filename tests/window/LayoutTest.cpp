// The window as its layout file stores it: every control in its place, and
// the places that follow the window's size through docking and anchors.

#include "AnchorLayout.h"
#include "SetUpFaces.h"
#include "TImage.h"
#include "TSplitter.h"
#include "WindowFixture.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Places in the stored 1054 x 728 window. What grows: the left edge moves
// with the window's width (X), the width grows with it (W), the height grows
// with the window's height (H).
struct ControlRow {
    const char* name;
    const char* kind;
    const char* parent;
    int x, y, w, h;
    const char* grows;
    bool shown;     // after the window is first shown
    bool autoSized; // a label that sizes itself to its text: only its place is fixed
};


const ControlRow kControls[] = {
    {"Splitter1", "TSplitter", "Form_Treeweigh", 281, 0, 3, 728, "H", true, false},
    {"Panel1", "TPanel", "Form_Treeweigh", 284, 0, 770, 728, "WH", true, false},
    {"Panel3", "TPanel", "Panel1", 1, 1, 768, 173, "W", true, false},
    {"I_Close", "TImage", "Panel3", 728, 7, 32, 30, "X", true, false},
    {"I_Start", "TImage", "Panel3", 695, 7, 28, 32, "X", true, false},
    {"I_Abort", "TImage", "Panel3", 728, 7, 30, 28, "X", false, false}, // on the Exit image's place
    {"P_FileSelect", "TPanel", "Panel3", 169, 89, 255, 50, "", true, false},
    {"Label2", "QLabel", "P_FileSelect", 6, 2, 52, 19, "", true, true},
    {"L_FileSize", "QLabel", "P_FileSelect", 231, 27, 19, 13, "", false, true},
    {"RB_All", "QRadioButton", "P_FileSelect", 88, 3, 138, 17, "", true, false},
    {"RB_FilesOver", "QRadioButton", "P_FileSelect", 8, 26, 73, 17, "", true, false},
    {"RB_FoldersOver", "QRadioButton", "P_FileSelect", 88, 26, 90, 17, "", true, false},
    {"E_FileSize", "QLineEdit", "P_FileSelect", 186, 24, 38, 21, "", false, false},
    {"P_Searched", "TPanel", "Panel3", 3, 7, 160, 78, "", false, false},
    {"Label4", "QLabel", "P_Searched", 113, 53, 27, 13, "", true, true},
    {"Label_SubDirs", "QLabel", "P_Searched", 113, 29, 42, 13, "", true, true},
    {"Label1", "QLabel", "P_Searched", 6, 2, 73, 19, "", true, true},
    {"L_NumDirs", "QLabel", "P_Searched", 15, 27, 90, 16, "", true, false},
    {"L_NumFiles", "QLabel", "P_Searched", 15, 51, 90, 16, "", true, false},
    {"P_Found", "TPanel", "Panel3", 3, 89, 160, 50, "", false, false},
    {"Label_TotSpace", "QLabel", "P_Found", 67, 6, 75, 13, "", true, true},
    {"Label3", "QLabel", "P_Found", 7, 2, 50, 19, "", true, true},
    {"L_TotSize", "QLabel", "P_Found", 15, 25, 130, 16, "", true, false},
    {"P_Options", "TPanel", "Panel3", 169, 7, 255, 78, "", true, false},
    {"Label5", "QLabel", "P_Options", 6, 2, 60, 19, "", true, true},
    {"I_About", "TImage", "P_Options", 230, 3, 20, 19, "", true, false},
    {"CheckBox_SubDirs", "QCheckBox", "P_Options", 8, 30, 165, 17, "", true, false},
    {"CB_MainOnly", "QCheckBox", "P_Options", 8, 52, 188, 17, "", true, false},
    {"CB_Debug", "QCheckBox", "P_Options", 160, 1, 53, 17, "", false, false},
    {"Panel4", "TPanel", "Panel3", 3, 143, 758, 25, "W", true, false},
    {"L_CurDir", "QLabel", "Panel4", 8, 4, 64, 18, "", true, true},
    {"WB_Files", "TWebBrowser", "Panel1", 1, 174, 768, 553, "WH", true, false},
    {"P_About", "TPanel", "Panel1", 1, 174, 768, 553, "WH", false, false},
    {"Image1", "TImage", "P_About", 6, 7, 300, 60, "", true, false},
    {"I_AboutCloset", "TImage", "P_About", 734, 3, 23, 23, "X", true, false},
    {"Label6", "QLabel", "P_About", 9, 328, 35, 16, "", true, true},
    {"M_Abount", "TMemo", "P_About", 5, 82, 474, 244, "", true, false},
    {"M_About2", "TMemo", "P_About", 10, 350, 473, 44, "", true, false},
    {"P_Folder", "TPanel", "Form_Treeweigh", 0, 0, 281, 728, "H", true, false},
    {"DirectoryListBox_Start", "TDirectoryListBox", "P_Folder", 4, 31, 270, 693, "H", true, false},
    {"DriveComboBox_Start", "TDriveComboBox", "P_Folder", 4, 3, 271, 24, "", true, false},
    // Tells assistive tools that a run ended: never seen, shown only for them.
    {"RunAnnouncer", "RunAnnouncer", "Form_Treeweigh", 0, 0, 1, 1, "", false, false},
};

// The place a control must have in a window `extra` larger than the stored one.
QRect expectedPlace(const ControlRow& r, QSize extra)
{
    const QString grows = QString::fromLatin1(r.grows);
    return QRect(r.x + (grows.contains(QLatin1Char('X')) ? extra.width() : 0), r.y,
                 r.w + (grows.contains(QLatin1Char('W')) ? extra.width() : 0),
                 r.h + (grows.contains(QLatin1Char('H')) ? extra.height() : 0));
}

class Layout : public WindowFixture {
protected:
    void expectAllPlaces(const char* when)
    {
        const QSize extra = form->size() - QSize(1054, 728);
        for (const ControlRow& r : kControls) {
            QWidget* w = child<QWidget>(r.name);
            ASSERT_NE(w, nullptr) << r.name;
            const QRect expected = expectedPlace(r, extra);
            if (r.autoSized) {
                EXPECT_EQ(w->pos(), expected.topLeft()) << r.name << " " << when;
            } else {
                EXPECT_EQ(w->geometry(), expected) << r.name << " " << when;
            }
        }
    }
};

TEST_F(Layout, EveryControlHasItsKindParentAndShownState)
{
    showWindow();
    // The table names every control of the window, and the window has no other:
    // Qt's own parts of a control are unnamed or named "qt_...".
    QStringList controls;
    for (const QWidget* w : form->findChildren<QWidget*>()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            controls << w->objectName();
    }
    QStringList listed;
    for (const ControlRow& r : kControls)
        listed << QString::fromLatin1(r.name);
    controls.sort();
    listed.sort();
    EXPECT_EQ(controls, listed);
    for (const ControlRow& r : kControls) {
        QWidget* w = child<QWidget>(r.name);
        ASSERT_NE(w, nullptr) << r.name;
        EXPECT_STREQ(w->metaObject()->className(), r.kind) << r.name;
        EXPECT_EQ(w->parentWidget()->objectName(), QString::fromLatin1(r.parent)) << r.name;
        EXPECT_EQ(!w->isHidden(), r.shown) << r.name;
    }
    EXPECT_EQ(form->objectName(), QStringLiteral("Form_Treeweigh"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Brimlow - Tree Weigh - Version 3"));
}

TEST_F(Layout, PlacesFollowTheStoredClientSize)
{
    showWindow();
#ifdef TREEWEIGH_CLIENT_WIDTH
    // The smaller stored window opens at least as wide as the minimum allows.
    const int frameWidth = form->frameGeometry().width() - form->width();
    EXPECT_EQ(form->width(), std::max(784, 800 - frameWidth));
    EXPECT_EQ(form->height(), 561);
#else
    EXPECT_EQ(form->size(), QSize(1054, 728));
#endif
    expectAllPlaces("at start");
}

TEST_F(Layout, WideningAndHeighteningMoveAndStretchByTheAnchors)
{
    showWindow();
    for (const QSize step : {QSize(200, 0), QSize(0, 150), QSize(-100, -60)}) {
        const QSize target = form->size() + step;
        form->resize(target);
        QTRY_COMPARE(form->size(), target);
        expectAllPlaces("after a resize");
    }
    // The top band keeps its height, the folder pane its width.
    EXPECT_EQ(child<QWidget>("Panel3")->height(), 173);
    EXPECT_EQ(child<QWidget>("P_Folder")->width(), 281);
    // The distances to the right edge that the anchors keep.
    QWidget* band = child<QWidget>("Panel3");
    const struct {
        const char* name;
        int distance;
    } distances[] = {{"I_Start", 45}, {"I_Close", 8}, {"Panel4", 7}};
    for (const auto& d : distances)
        EXPECT_EQ(band->width() - child<QWidget>(d.name)->geometry().right() - 1, d.distance) << d.name;
}

TEST_F(Layout, TheMinimumOuterSizeIsStoredAs800By245)
{
    showWindow();
    EXPECT_EQ(form->minimumOuterSize(), QSize(800, 245));
    const QSize frame = form->frameGeometry().size() - form->size();
    EXPECT_EQ(form->minimumSize(), QSize(800, 245) - frame);
}

class SplitterDrag : public Layout {
protected:
    // Drags the bar so that its left edge would land at `x`.
    void dragTo(int x)
    {
        auto* splitter = child<TSplitter>("Splitter1");
        QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(1, 100));
        const QPoint target = splitter->mapFromParent(QPoint(x + 1, splitter->y() + 100));
        QMouseEvent move(QEvent::MouseMove, QPointF(target), splitter->mapToGlobal(QPointF(target)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(splitter, &move);
        QTest::mouseRelease(splitter, Qt::LeftButton, {}, target);
    }
};

TEST_F(SplitterDrag, SetsOnlyTheFolderPaneWidthWithinItsLimits)
{
    showWindow();
    const int clientWidth = form->width();
    const struct {
        int dropAt;
        int paneWidth;
    } cases[] = {{150, 150}, {31, 31}, {30, 0}, {10, 0}, {400, 400}, {5000, clientWidth - 3 - 30}};
    for (const auto& c : cases) {
        dragTo(c.dropAt);
        EXPECT_EQ(child<QWidget>("P_Folder")->width(), c.paneWidth) << "drop at " << c.dropAt;
        EXPECT_EQ(child<QWidget>("Splitter1")->x(), c.paneWidth);
        EXPECT_EQ(child<QWidget>("Panel1")->x(), c.paneWidth + 3);
        EXPECT_EQ(child<QWidget>("Panel1")->width(), clientWidth - c.paneWidth - 3);
        // The lists keep their widths: a wider pane shows space, a narrower one cuts them.
        EXPECT_EQ(child<QWidget>("DriveComboBox_Start")->width(), 271);
        EXPECT_EQ(child<QWidget>("DirectoryListBox_Start")->width(), 270);
    }
}

TEST_F(Layout, PicturesAreScaledIntoTheirBoxesFromTheTopLeft)
{
    showWindow();
    // The commands are reached with Tab (a click leaves the focus where it
    // is); the logo is only a picture.
    const struct {
        const char* name;
        QRect drawn;
        Qt::FocusPolicy focus;
        const char* tooltip;
    } cases[] = {{"I_Close", QRect(0, 0, 30, 30), Qt::TabFocus, "Exit (Ctrl+Q)"},
                 {"I_AboutCloset", QRect(0, 0, 23, 23), Qt::TabFocus, "Close About Us (Esc)"},
                 {"I_Start", QRect(0, 0, 28, 28), Qt::TabFocus, "Start Processing (F5)"},
                 {"I_About", QRect(0, 0, 19, 19), Qt::TabFocus, "About TreeWeigh (F1)"},
                 {"I_Abort", QRect(0, 0, 30, 28), Qt::TabFocus, "Abort (Esc)"},
                 {"Image1", QRect(0, 0, 300, 60), Qt::NoFocus, ""}};
    for (const auto& c : cases) {
        auto* image = child<TImage>(c.name);
        EXPECT_EQ(image->pictureRect(), c.drawn) << c.name;
        EXPECT_EQ(image->focusPolicy(), c.focus) << c.name;
        EXPECT_EQ(image->toolTip(), QString::fromUtf8(c.tooltip)) << c.name;
    }
}

TEST_F(Layout, StoredTextsFontsAndStates)
{
    showWindow();
    const struct {
        const char* name;
        const char* text;
        int pixelSize;
        bool bold;
    } texts[] = {{"Label2", "Report", 16, true},           {"Label1", "Searched", 16, true},
                 {"Label3", "Found", 16, true},            {"Label5", "Options", 16, true},
                 {"Label4", "Files", 11, true},            {"Label_SubDirs", "Folders", 11, true},
                 {"Label_TotSpace", "Total MBytes", 11, true}, {"L_FileSize", "MB", 11, true},
                 {"Label6", "Notes", 13, true}};
    for (const auto& t : texts) {
        auto* label = child<QLabel>(t.name);
        EXPECT_EQ(label->text(), QString::fromUtf8(t.text)) << t.name;
        EXPECT_EQ(label->font().pixelSize(), t.pixelSize) << t.name;
        EXPECT_EQ(label->font().bold(), t.bold) << t.name;
    }
    EXPECT_EQ(child<QLabel>("Label2")->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));
    EXPECT_EQ(child<QLabel>("L_NumDirs")->palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
    EXPECT_EQ(form->font().pixelSize(), 11);
    EXPECT_EQ(child<QLineEdit>("E_FileSize")->text(), QStringLiteral("100"));
    EXPECT_TRUE(child<QLineEdit>("E_FileSize")->alignment() & Qt::AlignRight);
    EXPECT_TRUE(child<QAbstractButton>("RB_All")->isChecked());
    EXPECT_TRUE(child<QAbstractButton>("CheckBox_SubDirs")->isChecked());
    EXPECT_TRUE(child<QAbstractButton>("CB_MainOnly")->isChecked());
    EXPECT_FALSE(child<QAbstractButton>("CB_Debug")->isChecked());
    EXPECT_EQ(child<QPlainTextEdit>("M_Abount")->toPlainText().split(QLatin1Char('\n')).size(), 15);
    const QStringList notes = child<QPlainTextEdit>("M_About2")->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(notes.size(), 2);
    EXPECT_TRUE(notes[0].endsWith(QLatin1String("same size and ")));
}

TEST_F(Layout, LabelsAndButtonsTakeTheMeasuresOfTheSetUpsFaces)
{
    if (const std::string missing = missingSetUpFaces(); !missing.empty())
        GTEST_SKIP() << missing;
    showWindow();
    // Every control draws with the set-up's sans-serif face, whatever the
    // machine's fontconfig makes of Arial and MS Sans Serif.
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        if (widget->objectName().isEmpty())
            continue;
        EXPECT_EQ(QFontInfo(widget->font()).family(), QStringLiteral("Liberation Sans")) << widget->objectName().toStdString();
    }
    const struct {
        const char* name;
        QSize size;
    } labels[] = {{"Label1", {72, 18}},        {"Label2", {53, 18}},         {"Label3", {49, 18}},
                  {"Label5", {61, 18}},        {"Label6", {37, 15}},         {"Label4", {26, 13}},
                  {"Label_SubDirs", {40, 13}}, {"Label_TotSpace", {68, 13}}, {"L_FileSize", {18, 13}}};
    for (const auto& l : labels)
        EXPECT_EQ(child<QLabel>(l.name)->size(), l.size) << l.name;
    // Labels of buttons wider than their stored boxes are condensed to fit.
    const struct {
        const char* name;
        int stretch;
    } buttons[] = {{"RB_All", 95},           {"RB_FilesOver", 85}, {"RB_FoldersOver", 90},
                   {"CheckBox_SubDirs", 95}, {"CB_MainOnly", 95},  {"CB_Debug", 80}};
    for (const auto& b : buttons) {
        auto* button = child<QAbstractButton>(b.name);
        EXPECT_EQ(button->font().stretch(), b.stretch) << b.name;
        EXPECT_LE(button->sizeHint().width(), button->width()) << b.name;
    }
}

TEST_F(Layout, TabFollowsTheStoredOrderSkippingHiddenControls)
{
    showWindow();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // The keyboard starts where it always has.
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>("RB_All"));
    QStringList visited;
    for (int i = 0; i < 10; ++i) {
        // A control's inner view (the report pane's) counts as the control.
        QWidget* control = QApplication::focusWidget();
        while (control->objectName().isEmpty() && control->parentWidget())
            control = control->parentWidget();
        visited << control->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // From the top left: the start folder's column, the Options box (About
    // at its top right), the commands at the window's top right, the Report
    // box, the report. The radio buttons are one stop (arrows move between
    // them); the size field and Debug are hidden, as is Abort until a run.
    EXPECT_EQ(visited, (QStringList{QStringLiteral("RB_All"), QStringLiteral("WB_Files"),
                                    QStringLiteral("DriveComboBox_Start"), QStringLiteral("DirectoryListBox_Start"),
                                    QStringLiteral("I_About"), QStringLiteral("CheckBox_SubDirs"),
                                    QStringLiteral("CB_MainOnly"), QStringLiteral("I_Start"),
                                    QStringLiteral("I_Close"), QStringLiteral("RB_All")}));
}

TEST_F(Layout, TheFolderListStartsInTheWorkingDirectory)
{
    showWindow();
    auto* list = child<TDirectoryListBox>("DirectoryListBox_Start");
    EXPECT_EQ(list->directory(), QDir::currentPath());
    EXPECT_GE(child<TDriveComboBox>("DriveComboBox_Start")->count(), 1);
}

} // namespace
