// The folder list: which folders it shows, and that it opens them, and starts
// a run from them, by the bytes of their names.

#include "ReportTexts.h"
#include "TDirectoryListBox.h"
#include "TWebBrowser.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QTimer>

#include <unistd.h>

namespace {

// Latin-1 bytes, as an older system or a copied archive leaves them: not UTF-8.
const std::string kCafe = "caf\xe9";
// The byte E9 opens a longer UTF-8 sequence that never follows, so decoding puts one replacement
// character in its place. The shown text can't be turned back into the byte, which is why the
// tests compare paths as bytes.
const QString kCafeShown = QStringLiteral("caf\uFFFD");

// A double click on a line as the user makes it: the press and release of the
// first click, then the second press that the desktop reports as a double click.
void doubleClickLine(TDirectoryListBox* list, QListWidgetItem* item)
{
    // The rectangle is in viewport coordinates, so the clicks go to the viewport and not to the
    // list itself.
    const QPoint centre = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
}

// Most tests drive the fixture's own list, apart from the main window; the one that starts a run
// shows the window and uses the list in it.
class FolderList : public WindowFixture {
protected:
    TempTree tree;
    TDirectoryListBox list;

    void SetUp() override
    {
        WindowFixture::SetUp();
        list.resize(270, 600);
        list.show();
        // The clicks are aimed at the lines' rectangles, so the list has to be on screen before a
        // test begins.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }

    QStringList lineTexts() const
    {
        QStringList texts;
        for (int i = 0; i < list.count(); ++i)
            texts << list.item(i)->text();
        return texts;
    }

    // Gives null when no line has the text and also when several do. The lines of the path count
    // too, so a subfolder named like one of its parents would not be found.
    QListWidgetItem* line(const QString& text) const
    {
        const QList<QListWidgetItem*> found = list.findItems(text, Qt::MatchExactly);
        return found.size() == 1 ? found.first() : nullptr;
    }

    void doubleClick(const QString& text)
    {
        QListWidgetItem* item = line(text);
        // A failed assertion leaves only this helper; the calling test goes on, with the failure
        // recorded.
        ASSERT_NE(item, nullptr) << text.toStdString();
        doubleClickLine(&list, item);
    }
};

TEST_F(FolderList, ShowsEveryRealSubfolderHiddenAndNonUtf8NamesIncluded)
{
    tree.folder("top");
    for (const std::string& name : {std::string("Beta"), std::string("alpha"), std::string(".hidden"), kCafe,
                                     std::string("\xff\xfe")})
        tree.folder("top/" + name);
    // A plain file, a link to a folder and a pipe: none of the three may turn up among the lines.
    tree.file("top/file.txt");
    tree.symlink("top/link", "Beta");
    tree.fifo("top/pipe");

    ASSERT_TRUE(list.setDirectoryPath(QByteArray::fromStdString(tree.path("top"))));
    const QStringList texts = lineTexts();
    // The lines run from "/" down the path to the open folder, with its subfolders after it, so
    // whatever follows "top" is a subfolder.
    const QStringList subfolders = texts.mid(texts.indexOf(QStringLiteral("top")) + 1);
    // The order ignores case, with "alpha" before "Beta", and names that start with a replacement
    // character come last. Neither FF nor FE can occur in UTF-8, so each becomes a replacement
    // character of its own.
    EXPECT_EQ(subfolders, (QStringList{QStringLiteral(".hidden"), QStringLiteral("alpha"), QStringLiteral("Beta"),
                                       kCafeShown, QStringLiteral("\uFFFD\uFFFD")}));
    EXPECT_EQ(texts.first(), QStringLiteral("/"));
    EXPECT_EQ(list.currentItem()->text(), QStringLiteral("top"));
}

TEST_F(FolderList, OpensAFolderWhoseNameIsNotUtf8ByItsBytes)
{
    tree.folder("top");
    tree.folder("top/" + kCafe);
    tree.folder("top/" + kCafe + "/inner");
    const QByteArray cafePath = QByteArray::fromStdString(tree.path("top/" + kCafe));
    ASSERT_TRUE(list.setDirectory(QString::fromStdString(tree.path("top"))));

    doubleClick(kCafeShown);
    // directoryPath() keeps the byte E9, while directory() gives the text for display, with the
    // replacement character in it.
    EXPECT_EQ(list.directoryPath(), cafePath);
    EXPECT_EQ(list.directory(), QString::fromStdString(tree.path("top/")) + kCafeShown);
    EXPECT_EQ(lineTexts().last(), QStringLiteral("inner")) << "its own subfolders are listed";

    // Enter opens the selected line; the path lines above lead back up.
    list.setCurrentItem(line(QStringLiteral("inner")));
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(list.directoryPath(), cafePath + "/inner");
    // After the step into "inner" this text belongs to a line of the path above it, so the same
    // double click now leads up instead of down.
    doubleClick(kCafeShown);
    EXPECT_EQ(list.directoryPath(), cafePath);

    // A text path goes through the same bytes; "." and ".." steps are cleaned away.
    ASSERT_TRUE(list.setDirectoryPath(cafePath + "/./inner/../inner/"));
    // Traced: "/./" drops out, "inner/.." cancels itself, and the last "inner/" loses its slash,
    // which leaves the folder's path plus "/inner".
    EXPECT_EQ(list.directoryPath(), cafePath + "/inner");
}

TEST_F(FolderList, ARunStartsFromTheFoldersRealBytes)
{
    tree.folder(kCafe);
    tree.file(kCafe + "/a.bin", 3000);
    tree.folder(kCafe + "/sub");
    tree.file(kCafe + "/sub/b.bin", 4000);
    showWindow();
    auto* folders = child<TDirectoryListBox>("DirectoryListBox_Start");
    ASSERT_TRUE(folders->setDirectoryPath(QByteArray::fromStdString(tree.root())));
    // value(0) gives null for an empty result, so a missing line fails the next assertion, where
    // first() would be undefined.
    QListWidgetItem* cafe = folders->findItems(kCafeShown, Qt::MatchExactly).value(0);
    ASSERT_NE(cafe, nullptr);
    doubleClickLine(folders, cafe);
    click(child<QWidget>("I_Start"));

    // Checked first, with the reported errors as its message, so that a run that failed explains
    // the wrong counts below.
    EXPECT_TRUE(gReportedErrors.isEmpty()) << gReportedErrors.join(QLatin1Char('\n')).toStdString();
    // Both files count, the one in "sub" included, but "sub" is the only folder counted: the start
    // folder itself is not.
    EXPECT_EQ(child<QLabel>("L_NumFiles")->text(), QStringLiteral("2"));
    EXPECT_EQ(child<QLabel>("L_NumDirs")->text(), QStringLiteral("1"));
    const QString shownPath = QString::fromStdString(tree.root() + "/") + kCafeShown;
    EXPECT_EQ(child<QLabel>("L_CurDir")->text(), shownPath + QStringLiteral("/..."));
    const auto* pane = child<TWebBrowser>("WB_Files");
    EXPECT_TRUE(pane->isClosed());
    // Folders in the report are named relative to the start folder, which stands as "./".
    EXPECT_TRUE(pane->toPlainText().contains(QStringLiteral("./sub/")));
    EXPECT_TRUE(pane->toPlainText().contains(shownPath)) << "the Main row names the start folder as shown";
}

TEST_F(FolderList, OpeningAFolderAgainOrRefreshShowsFoldersMadeAndRemovedSince)
{
    tree.folder("top");
    tree.folder("top/old");
    tree.folder("top/kept");
    ASSERT_TRUE(list.setDirectory(QString::fromStdString(tree.path("top"))));
    // Selected before the refresh, so that the selection has a rebuilt list to survive.
    list.setCurrentItem(line(QStringLiteral("kept")));

    tree.folder("top/new");
    // rmdir removes only empty folders, and "old" was made without content.
    ASSERT_EQ(::rmdir(tree.path("top/old").c_str()), 0);
    list.refresh();
    const QStringList texts = lineTexts();
    EXPECT_EQ(texts.mid(texts.indexOf(QStringLiteral("top")) + 1), (QStringList{QStringLiteral("kept"), QStringLiteral("new")}));
    EXPECT_EQ(list.currentItem()->text(), QStringLiteral("kept")) << "the selected line stays selected";

    // Opening the current folder again (or its parent) reads it afresh.
    tree.folder("top/newer");
    // This is the line of the folder that is already open; opening it has to read the disk again,
    // not return early because the path is unchanged.
    doubleClick(QStringLiteral("top"));
    EXPECT_TRUE(lineTexts().contains(QStringLiteral("newer")));
    // A line whose folder has gone since: opening it drops it.
    ASSERT_EQ(::rmdir(tree.path("top/newer").c_str()), 0);
    // The line is still there because nothing has read the folder since the removal. The failed
    // opening leaves "top" as the current folder.
    doubleClick(QStringLiteral("newer"));
    EXPECT_FALSE(lineTexts().contains(QStringLiteral("newer")));
    EXPECT_EQ(list.directoryPath(), QByteArray::fromStdString(tree.path("top")));
}

TEST_F(FolderList, ACurrentFolderThatVanishedGivesWayToItsNearestParent)
{
    tree.folder("top");
    tree.folder("top/a");
    tree.folder("top/a/b");
    ASSERT_TRUE(list.setDirectory(QString::fromStdString(tree.path("top/a/b"))));
    // The inner folder goes first, as rmdir refuses one that still has content. With both gone,
    // the list has to climb two steps, past "top/a", to reach "top".
    ASSERT_EQ(::rmdir(tree.path("top/a/b").c_str()), 0);
    ASSERT_EQ(::rmdir(tree.path("top/a").c_str()), 0);

    // Through the list's own context menu.
    QTimer::singleShot(50, &list, [] {
        // The checks after sendEvent run no event loop, so this has to run inside that call, while
        // the menu is open. The timer is therefore set before the event is sent.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("Refresh"));
        menu->close();
        // Closing the menu chooses nothing, so the action is triggered by hand.
        menu->actions().first()->trigger();
    });
    // The event carries the same point twice, in the viewport's coordinates and in the screen's.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), list.viewport()->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(list.viewport(), &event);
    EXPECT_EQ(list.directoryPath(), QByteArray::fromStdString(tree.path("top")));
    EXPECT_FALSE(lineTexts().contains(QStringLiteral("a")));
}

} // namespace
