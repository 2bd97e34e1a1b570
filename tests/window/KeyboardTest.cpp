// The window with the keyboard alone: the keys for the commands, the focus
// that stays on a command's place, the dialogs, and a whole session from
// start to exit without a pointer.

#include "ExcludeDialog.h"
#include "OptionsMenu.h"
#include "ReportTableView.h"
#include "TDirectoryListBox.h"
#include "TWebBrowser.h"
#include "WindowFixture.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>

namespace {

class Keyboard : public WindowWithDataFixture {
protected:
    TWebBrowser* pane() const { return child<TWebBrowser>("WB_Files"); }
    bool shown(const char* name) const { return !child<QWidget>(name)->isHidden(); }
    static QWidget* focused() { return QApplication::focusWidget(); }
    static void key(int keyCode, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(focused(), Qt::Key(keyCode), modifiers);
    }
    // The named control that holds the focus (a control's inner view counts
    // as the control).
    static QString focusedControl()
    {
        QWidget* control = focused();
        while (control && control->objectName().isEmpty() && control->parentWidget())
            control = control->parentWidget();
        return control ? control->objectName() : QString();
    }

    void showActive()
    {
        showWindow();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void openData()
    {
        ASSERT_TRUE(child<TDirectoryListBox>("DirectoryListBox_Start")->setDirectory(
            QString::fromStdString(tree.path("Data"))));
    }
};

TEST_F(Keyboard, SpaceOnAFocusedCommandPressesItAndTheFocusStaysOnTheCommandsPlace)
{
    showActive();
    openData();
    child<QWidget>("I_Start")->setFocus(Qt::TabFocusReason);
    QString focusDuringRun;
    QTimer::singleShot(0, form.get(), [&] {
        focusDuringRun = focusedControl();
        key(Qt::Key_Space); // on Abort, which took Start's place
    });
    key(Qt::Key_Space);
    EXPECT_EQ(focusDuringRun, QStringLiteral("I_Abort"));
    EXPECT_TRUE(child<QLabel>("L_CurDir")->text().startsWith(QStringLiteral("Aborted:")));
    // After Abort the keyboard is on Start, never on Exit in its place.
    EXPECT_EQ(focusedControl(), QStringLiteral("I_Start"));
    EXPECT_TRUE(pane()->isClosed());
    // Enter presses a command as well.
    key(Qt::Key_Return);
    EXPECT_FALSE(child<QLabel>("L_CurDir")->text().startsWith(QStringLiteral("Aborted:"))) << "a whole run";
}

TEST_F(Keyboard, F1OpensAboutIntoItsTextAndEscClosesItBackToWhereTheKeyboardWas)
{
    showActive();
    child<QWidget>("CB_MainOnly")->setFocus(Qt::TabFocusReason);
    key(Qt::Key_F1);
    EXPECT_TRUE(child<QWidget>("P_About")->isVisible());
    EXPECT_EQ(focusedControl(), QStringLiteral("M_Abount"));
    key(Qt::Key_F1);
    EXPECT_TRUE(child<QWidget>("P_About")->isVisible()) << "F1 opens, it does not close";
    key(Qt::Key_Escape);
    EXPECT_FALSE(child<QWidget>("P_About")->isVisible());
    EXPECT_EQ(focusedControl(), QStringLiteral("CB_MainOnly"));

    // Esc with About open during a run closes About; the next Esc aborts.
    openData();
    bool checked = false;
    QTimer::singleShot(0, form.get(), [&] {
        key(Qt::Key_F1);
        key(Qt::Key_Escape);
        EXPECT_FALSE(child<QWidget>("P_About")->isVisible());
        EXPECT_FALSE(scan->state().bAbort);
        key(Qt::Key_Escape);
        EXPECT_TRUE(scan->state().bAbort);
        checked = true;
    });
    key(Qt::Key_F5);
    EXPECT_TRUE(checked);
}

// Ends the program's event loop: the test runs one, which also clears
// what ending it leaves behind for the event loops of later tests.
TEST_F(Keyboard, CtrlQExitsAsExitDoesAndWhileARunGoesEndsTheProgramAfterIt)
{
    showActive();
    QTimer::singleShot(0, form.get(), [] { key(Qt::Key_Q, Qt::ControlModifier); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(CountingStore::writes, 4) << "Exit saved the placement";

    CountingStore::writes = 0;
    openData();
    bool pressedDuringRun = false;
    QTimer::singleShot(0, form.get(), [&] {
        QTimer::singleShot(0, form.get(), [&] {
            key(Qt::Key_Q, Qt::ControlModifier);
            pressedDuringRun = true;
        });
        key(Qt::Key_F5);
    });
    EXPECT_EQ(QApplication::exec(), 0);
    ASSERT_TRUE(pressedDuringRun);
    EXPECT_EQ(CountingStore::writes, 4) << "the placement saved as the window closed";
    EXPECT_TRUE(pane()->isClosed()) << "the run went on to its end";
}

TEST_F(Keyboard, AltOOpensTheWalkOptionsMenuAtItsFirstItem)
{
    showActive();
    EXPECT_TRUE(child<QWidget>("P_Options")->toolTip().contains(QStringLiteral("Alt+O")));
    QString first;
    QString chosen;
    whenUp<QMenu>([&](QMenu* menu) {
        first = menu->actions().value(0)->text();
        chosen = menu->activeAction() ? menu->activeAction()->text() : QString();
        menu->close();
    });
    key(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(first, QStringLiteral("Stay on One File System"));
    EXPECT_EQ(chosen, first);
}

TEST_F(Keyboard, TabLeavesTheExcludePatternsAndCtrlTabTypesATab)
{
    showActive();
    QString afterTab;
    QString typed;
    whenUp<ExcludeDialog>([&](ExcludeDialog* dialog) {
        // The dialog takes the keyboard, as a window manager gives it (an
        // emulated build may be slower to).
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog, 30000)) {
            ADD_FAILURE() << "the dialog did not get the keyboard";
            dialog->reject();
            return;
        }
        QPlainTextEdit* editor = dialog->editor();
        editor->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(editor, QStringLiteral("a"));
        QTest::keyClick(editor, Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("b"));
        typed = editor->toPlainText();
        QTest::keyClick(editor, Qt::Key_Tab);
        afterTab = dialog->focusWidget() ? QString::fromLatin1(dialog->focusWidget()->metaObject()->className())
                                         : QString();
        EXPECT_EQ(editor->toPlainText(), typed) << "Tab typed nothing";
        dialog->reject();
    });
    form->optionsMenu().editExcludes();
    EXPECT_EQ(typed, QStringLiteral("a\tb"));
    EXPECT_EQ(afterTab, QStringLiteral("QPushButton"));
}

// A whole session without a pointer: choose a folder, a mode and an
// option, start, abort, start again, move through the rows, open the
// context menu, save the report, open and close About, exit.
TEST_F(Keyboard, AWholeSessionWithKeysAlone)
{
#ifdef TREEWEIGH_CLIENT_WIDTH
    // The 32-bit build runs under an emulator here, where the offscreen
    // platform hands a new menu or dialog the keyboard too late for a session
    // driven by keys alone (it has hung waiting for one); the native builds
    // run the same window code through it.
    GTEST_SKIP() << "a session of keys alone runs in the native builds";
#endif
    TempTree out;
    const QString saved = QString::fromStdString(out.path("report.html"));
    const QString before = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(tree.root()));
    const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
    showActive();
    auto* folders = child<TDirectoryListBox>("DirectoryListBox_Start");
    ASSERT_EQ(folders->directory(), QString::fromStdString(tree.root()));

    // The folder: Tab round to the folder list, type the name, Enter.
    EXPECT_EQ(focusedControl(), QStringLiteral("RB_All"));
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Tab);
    ASSERT_EQ(focusedControl(), QStringLiteral("DirectoryListBox_Start"));
    QTest::keyClicks(focused(), QStringLiteral("Data"));
    key(Qt::Key_Return);
    EXPECT_EQ(folders->directory(), QString::fromStdString(tree.path("Data")));

    // An option: every level, not the top level only.
    key(Qt::Key_Tab); // About
    key(Qt::Key_Tab); // Cascade into Sub-Folders
    key(Qt::Key_Tab);
    ASSERT_EQ(focusedControl(), QStringLiteral("CB_MainOnly"));
    key(Qt::Key_Space);
    EXPECT_FALSE(child<QAbstractButton>("CB_MainOnly")->isChecked());

    // The mode: on to the report's choice, an arrow to Folders Over, and its size.
    for (int i = 0; i < 3; ++i) // Start, Exit, the report's choice
        key(Qt::Key_Tab);
    ASSERT_EQ(focusedControl(), QStringLiteral("RB_All"));
    key(Qt::Key_Down);
    EXPECT_TRUE(child<QAbstractButton>("RB_FoldersOver")->isChecked());
    key(Qt::Key_Tab);
    ASSERT_EQ(focusedControl(), QStringLiteral("E_FileSize"));
    key(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focused(), QStringLiteral("0"));
    EXPECT_EQ(child<QLineEdit>("E_FileSize")->text(), QStringLiteral("0"));

    // Start, abort at once; start again and let it finish.
    QTimer::singleShot(0, form.get(), [] { key(Qt::Key_Escape); });
    key(Qt::Key_F5);
    EXPECT_TRUE(child<QLabel>("L_CurDir")->text().startsWith(QStringLiteral("Aborted:")));
    key(Qt::Key_F5);
    ASSERT_TRUE(pane()->isClosed());
    EXPECT_FALSE(child<QLabel>("L_CurDir")->text().startsWith(QStringLiteral("Aborted:")));

    // Through the rows: Tab into the report, Down, End.
    key(Qt::Key_Tab);
    ASSERT_EQ(focusedControl(), QStringLiteral("WB_Files"));
    ReportTableView* table = pane()->tableView();
    const qsizetype first = table->currentRow();
    EXPECT_GE(first, 0) << "Tab gave the report a current row";
    key(Qt::Key_Down);
    EXPECT_EQ(table->currentRow(), first + 1);
    key(Qt::Key_End);
    EXPECT_EQ(table->currentRow(), table->index().rowCount() - 1);

    // The context menu from the keyboard, down to Save Report As…, and the
    // file's name typed into the save dialog.
    QString chosen;
    whenUp<QMenu>([&chosen](QMenu* menu) {
        for (int i = 0; i < 30 && (!menu->activeAction() || !menu->activeAction()->text().startsWith(QStringLiteral("Save Report As"))); ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        chosen = menu->activeAction() ? menu->activeAction()->text() : QString();
        QTest::keyClick(menu, Qt::Key_Return);
    });
    bool dialogDone = false;
    whenUp<QFileDialog>([&saved, &dialogDone](QFileDialog* dialog) {
        dialogDone = true;
        // The dialog takes the keyboard, as a window manager gives it.
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog, 30000)) {
            ADD_FAILURE() << "the save dialog did not get the keyboard";
            dialog->reject();
            return;
        }
        // Its name field has the keyboard, as the dialog opens with it.
        if (!dialog->isAncestorOf(QApplication::focusWidget()))
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(QApplication::focusWidget(), saved);
        // The first Return may only take the name the completer offers.
        for (int i = 0; i < 3 && dialog->isVisible(); ++i) {
            QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                                : QApplication::focusWidget();
            QTest::keyClick(target, Qt::Key_Return);
            QApplication::processEvents();
        }
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the save dialog did not take the name";
            dialog->reject();
        }
    });
    key(Qt::Key_Menu);
    EXPECT_EQ(chosen, QStringLiteral("Save Report As…"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogDone && !QApplication::activeModalWidget(); }, 30000));
    // The window gets the keyboard back from the closed dialog (as a window
    // manager gives it; the offscreen platform has none).
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), 30000));
    ASSERT_NE(focused(), nullptr);
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << saved.toStdString();
    EXPECT_EQ(file.readAll(), pane()->documentText().toUtf8());

    // About, and back.
    key(Qt::Key_F1);
    EXPECT_TRUE(child<QWidget>("P_About")->isVisible());
    key(Qt::Key_Escape);
    EXPECT_FALSE(child<QWidget>("P_About")->isVisible());
    EXPECT_EQ(focusedControl(), QStringLiteral("WB_Files"));

    // Exit.
    QTimer::singleShot(0, form.get(), [] { key(Qt::Key_Q, Qt::ControlModifier); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(CountingStore::writes, 4) << "Exit saved the placement";
}

} // namespace
