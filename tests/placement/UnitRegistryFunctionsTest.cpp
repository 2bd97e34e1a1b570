// The window placement store against a real settings file in a temporary
// configuration folder.

#include "IniSettingsStore.h"
#include "QtPrinters.h"
#include "TempTree.h"
#include "UnitRegistryFunctions.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>

using namespace UnitRegistryFunctions;

namespace {

// The store makes both the folder and the file name of this: under the configuration root the
// settings are BrTreeWeigh/BrTreeWeigh.conf.
const QString kApp = QStringLiteral("BrTreeWeigh");

class PlacementStore : public ::testing::Test {
protected:
    TempTree config;
    QWidget window;

    // Each test has a temporary folder of its own, so no file passes from one to the next. Setting
    // the variable here, with overwriting allowed, also undoes the change that the test of the
    // unwritable folder leaves behind.
    void SetUp() override
    {
        ::setenv("XDG_CONFIG_HOME", config.root().c_str(), 1);
        // The object name gives the group in the file and the prefix of the value names, such as
        // Form_Treeweigh_Top in [Form_Treeweigh]. Another name would make the stored bodies below
        // unreadable for this window.
        window.setObjectName(QStringLiteral("Form_Treeweigh"));
        // The minimum matters to the table below: a stored width of 20 ends as 100, because the
        // widget itself holds its geometry to it.
        window.setMinimumSize(100, 80);
        window.setGeometry(50, 60, 400, 300);
    }

    QString filePath() const { return IniSettingsStore::filePath(kApp); }

    // Writes the file as a user or another program might have left it.
    void storeFile(const QString& body) const
    {
        // QFile does not create folders, so the folder has to be there before the file is opened
        // for writing.
        config.folder("BrTreeWeigh");
        QFile file(filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("[Form_Treeweigh]\n" + body).toUtf8());
    }

    QString fileText() const
    {
        // A missing file gives the same empty text as an empty one. A test that has to tell them
        // apart looks at the folder or at QFileInfo.
        QFile file(filePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Writes the file byte for byte.
    void storeBytes(const QByteArray& bytes) const
    {
        // mkpath also succeeds when the folder exists already, so this can be called again and
        // again in a loop.
        QDir().mkpath(QFileInfo(filePath()).absolutePath());
        QFile file(filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A failed ASSERT leaves only this helper, not the test that called it. The test goes on,
        // but is reported as failed.
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    static QByteArray bytesOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The names in the settings folder, sorted.
    QStringList folderNames() const
    {
        const QDir folder(QFileInfo(filePath()).absolutePath());
        // Without QDir::System a FIFO would not be listed on Unix. Hidden names are not asked for,
        // so they stay out of the comparison.
        return folder.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Sorting makes the comparison independent of the order in which the values were written. The
    // group line comes last, because '[' follows the capital letters in code order.
    QStringList storedLines() const
    {
        QStringList lines = fileText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        lines.sort();
        return lines;
    }

    // The settings file holds the four values of 10, 20, 700 × 500 and
    // nothing else, and a new window is placed there by them.
    void expectStoredAndRestored() const
    {
        EXPECT_EQ(storedLines(),
                  (QStringList{QStringLiteral("Form_Treeweigh_Height=500"), QStringLiteral("Form_Treeweigh_Left=10"),
                               QStringLiteral("Form_Treeweigh_Top=20"), QStringLiteral("Form_Treeweigh_Width=700"),
                               QStringLiteral("[Form_Treeweigh]")}));
        // A new widget with the same object name reads the same group. It has no geometry of its
        // own set, so 10, 20, 700 and 500 can only come from the file.
        QWidget restored;
        restored.setObjectName(QStringLiteral("Form_Treeweigh"));
        LoadFormPosition(kApp, &restored);
        EXPECT_EQ(restored.geometry(), QRect(10, 20, 700, 500));
    }
};

struct LoadCase {
    const char* name;
    const char* stored; // the group's lines; nullptr: no file at all
    QRect expected;     // x, y, width, height after the load
    bool valuesDeleted;
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of the
// raw bytes of the struct.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadCases : public PlacementStore, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadCases, ApplyWhatIsUsableAndDropAllOnAnError)
{
    const LoadCase& c = GetParam();
    if (c.stored)
        storeFile(QString::fromUtf8(c.stored));

    LoadFormPosition(kApp, &window);

    EXPECT_EQ(window.geometry(), c.expected);
    EXPECT_EQ(oRegistry, nullptr) << "the store object lives for one load only";
    // The key is made of the application's and the window's name, and it keeps its value after the
    // load although the store object is gone.
    EXPECT_EQ(cRegKey, QStringLiteral("Software/BrTreeWeigh/Form_Treeweigh"));
    // One unusable value costs the window all its values, good ones too: in EmptyText the height
    // of 450 is deleted along with the empty top. The search is for the common prefix, so any
    // value left over fails the check.
    if (c.valuesDeleted) {
        EXPECT_FALSE(fileText().contains(QStringLiteral("Form_Treeweigh_"))) << fileText().toStdString();
    } else if (c.stored) {
        EXPECT_TRUE(fileText().contains(QStringLiteral("Form_Treeweigh_")));
    }
}

// The values are taken in the order top, left, width, height, and those before an error stay
// applied. In LettersInLeft the top of 7 is set, the left fails, and the valid 500 × 450 is no
// longer used, which gives 50, 7, 400, 300. Negative positions are good values. 2147483648 is one
// more than a signed 32-bit number holds. The quotes in TrailingBlank keep the blank as part of
// the text.
INSTANTIATE_TEST_SUITE_P(
    Table, LoadCases,
    ::testing::Values(
        LoadCase{"NoFile", nullptr, QRect(50, 60, 400, 300), false},
        LoadCase{"AllFour",
                 "Form_Treeweigh_Top=106\nForm_Treeweigh_Left=250\nForm_Treeweigh_Width=1070\nForm_Treeweigh_Height=767\n",
                 QRect(250, 106, 1070, 767), false},
        LoadCase{"OnlyWidthAndHeight", "Form_Treeweigh_Width=500\nForm_Treeweigh_Height=450\n",
                 QRect(50, 60, 500, 450), false},
        LoadCase{"LettersInLeft",
                 "Form_Treeweigh_Top=7\nForm_Treeweigh_Left=abc\nForm_Treeweigh_Width=500\nForm_Treeweigh_Height=450\n",
                 QRect(50, 7, 400, 300), true},
        LoadCase{"WidthNotOfTextType",
                 "Form_Treeweigh_Top=7\nForm_Treeweigh_Left=9\nForm_Treeweigh_Width=@Variant(\\0\\0\\0\\x2\\0\\0\\x1\\xf4)\n"
                 "Form_Treeweigh_Height=450\n",
                 QRect(9, 7, 400, 300), true},
        LoadCase{"WidthAList", "Form_Treeweigh_Width=\"500\", \"600\"\nForm_Treeweigh_Height=450\n",
                 QRect(50, 60, 400, 300), true},
        LoadCase{"EmptyText", "Form_Treeweigh_Top=\nForm_Treeweigh_Height=450\n", QRect(50, 60, 400, 300), true},
        LoadCase{"NegativeTop", "Form_Treeweigh_Top=-8\nForm_Treeweigh_Left=-3\n", QRect(-3, -8, 400, 300), false},
        LoadCase{"TrailingBlank", "Form_Treeweigh_Left=\"12 \"\n", QRect(50, 60, 400, 300), true},
        LoadCase{"Beyond32Bits", "Form_Treeweigh_Top=2147483648\n", QRect(50, 60, 400, 300), true},
        LoadCase{"WidthBelowTheMinimum", "Form_Treeweigh_Width=20\n", QRect(50, 60, 100, 300), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlacementStore, SaveWritesFourDecimalTextsAndNothingElse)
{
    // The first save leaves other numbers in the file, so the second has to replace them. If it
    // added lines instead, the comparison with exactly five lines would fail.
    window.setGeometry(-8, 40, 640, 480);
    SaveFormPosition(kApp, &window);
    window.setGeometry(10, 20, 700, 500);
    SaveFormPosition(kApp, &window);

    EXPECT_EQ(oRegistry, nullptr);
    expectStoredAndRestored();
}

TEST_F(PlacementStore, TheNextSaveAfterARecoveryWritesAllFourAgain)
{
    storeFile(QStringLiteral("Form_Treeweigh_Left=abc\n"));
    LoadFormPosition(kApp, &window);
    SaveFormPosition(kApp, &window);
    // The group line has no underscore after the name, so this counts value names only: one each
    // for top, left, width and height.
    EXPECT_EQ(fileText().count(QStringLiteral("Form_Treeweigh_")), 4);
    EXPECT_FALSE(fileText().contains(QStringLiteral("abc")));
}

TEST_F(PlacementStore, OtherWindowsKeepTheirOwnGroup)
{
    QWidget other;
    other.setObjectName(QStringLiteral("Form_Other"));
    other.setGeometry(1, 2, 300, 200);
    SaveFormPosition(kApp, &window);
    SaveFormPosition(kApp, &other);
    QWidget restored;
    restored.setObjectName(QStringLiteral("Form_Treeweigh"));
    LoadFormPosition(kApp, &restored);
    // The other window was saved last. If both shared one group, this would come out as 1, 2, 300,
    // 200.
    EXPECT_EQ(restored.geometry(), QRect(50, 60, 400, 300));
}

// A configuration folder that cannot be written, even by root: its parent
// is a plain file.
TEST_F(PlacementStore, AnUnwritableFolderFailsTheSaveAtTheFirstValue)
{
    config.file("not-a-folder");
    ::setenv("XDG_CONFIG_HOME", config.path("not-a-folder").c_str(), 1);

    try {
        SaveFormPosition(kApp, &window);
        FAIL() << "no error";
    } catch (const SettingsStoreError& error) {
        // The top is the first value written, so it is the one the message names. EXPECT_STREQ
        // compares the characters, not the pointers.
        EXPECT_STREQ(error.what(), "Failed to set data for 'Form_Treeweigh_Top'");
    }
    EXPECT_EQ(oRegistry, nullptr) << "freed before the error goes on";

    // A load from the same impossible folder is no error: it finds no values and leaves the window
    // as it was.
    EXPECT_NO_THROW(LoadFormPosition(kApp, &window));
    EXPECT_EQ(window.geometry(), QRect(50, 60, 400, 300));
}

// Bytes of a file that another program, a crash or a careless edit left
// where the settings file belongs.
QByteArray randomBytes()
{
    // The seed is fixed and the standard defines this generator's output, so the bytes are the
    // same in every run and a failure can be repeated.
    std::mt19937 generator(20240611);
    QByteArray bytes(65536, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(generator() & 0xff);
    return bytes;
}

struct ForeignFile {
    const char* name;
    // Made from a plain string literal, this ends before the first NUL byte. A case that contains
    // one has to give its length.
    QByteArray bytes;
};

void PrintTo(const ForeignFile& c, std::ostream* os) { *os << c.name; }

class ForeignFiles : public PlacementStore, public ::testing::WithParamInterface<ForeignFile> {};

// The file is renamed, not deleted, and a fresh one is written: the save
// succeeds at the first attempt, and the next start reads what it wrote.
TEST_P(ForeignFiles, AreSetAsideAndAFreshFileIsWritten)
{
    storeBytes(GetParam().bytes);
    window.setGeometry(10, 20, 700, 500);

    EXPECT_NO_THROW(SaveFormPosition(kApp, &window));

    // The comparison is of the whole listing, so a temporary or lock file left under a visible
    // name would fail it too.
    EXPECT_EQ(folderNames(),
              (QStringList{QStringLiteral("BrTreeWeigh.conf"), QStringLiteral("BrTreeWeigh.conf.unreadable")}));
    EXPECT_EQ(bytesOf(filePath() + QLatin1String(".unreadable")), GetParam().bytes);
    expectStoredAndRestored();
}

// A start that meets such a file applies nothing from it and sets it aside.
TEST_P(ForeignFiles, AreSetAsideByALoadWithNothingApplied)
{
    storeBytes(GetParam().bytes);
    LoadFormPosition(kApp, &window);
    EXPECT_EQ(window.geometry(), QRect(50, 60, 400, 300));
    EXPECT_EQ(bytesOf(filePath() + QLatin1String(".unreadable")), GetParam().bytes);
    // Unlike a save, a load writes no fresh file in the place of the one it set aside.
    EXPECT_FALSE(QFileInfo::exists(filePath()));
}

// Apart from the random bytes, these are short texts with one thing wrong in each, such as a line
// without '=', a group without its bracket, or the byte E9, which is not valid UTF-8 before a line
// end. Most also hold a well-formed top of 5, which must not be applied.
INSTANTIATE_TEST_SUITE_P(
    Table, ForeignFiles,
    ::testing::Values(
        ForeignFile{"AStrayLine", "[Form_Treeweigh]\nForm_Treeweigh_Top=5\na\nForm_Treeweigh_Left=7\n"},
        ForeignFile{"RandomBytes", randomBytes()},
        ForeignFile{"AHashComment", "# written by hand\n[Form_Treeweigh]\nForm_Treeweigh_Top=5\n"},
        ForeignFile{"AnUnclosedGroup", "[Form_Treeweigh\nForm_Treeweigh_Top=5\n"},
        ForeignFile{"TextCutShortBySemicolon", "[Form_Treeweigh]\nleft over ;Form_Treeweigh_Top=5\n"},
        ForeignFile{"ANulByte",
                    [] {
                        // The array keeps the NUL inside the text, and the explicit length carries
                        // it into the QByteArray. sizeof also counts the terminator of the
                        // literal, hence the minus one.
                        static const char bytes[] = "[Form_Treeweigh]\nForm_Treeweigh_Top=5\0\n";
                        return QByteArray(bytes, sizeof bytes - 1);
                    }()},
        ForeignFile{"Latin1Text", "[Form_Treeweigh]\nNote=caf\xe9\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the store reads as its own stays where it is, and is read.
TEST_F(PlacementStore, FilesReadAsItsOwnAreKept)
{
    // All four mean left 7 and top 5. They differ in what surrounds the values: a comment line,
    // CRLF line ends, a byte order mark, and, in the last, another group with ';' and '#' inside
    // quotes, blanks around '=' and a comment after the value.
    const char* const bodies[] = {
        "; kept by hand\n[Form_Treeweigh]\nForm_Treeweigh_Top=5\nForm_Treeweigh_Left=7\n",
        "[Form_Treeweigh]\r\nForm_Treeweigh_Top=5\r\nForm_Treeweigh_Left=7\r\n",
        "\xEF\xBB\xBF[Form_Treeweigh]\nForm_Treeweigh_Top=5\nForm_Treeweigh_Left=7\n",
        "[Other]\nNote=\"a;b # c\"\n\n\n[Form_Treeweigh]\n  Form_Treeweigh_Top = 5\nForm_Treeweigh_Left=7 ; left\n",
    };
    for (const char* body : bodies) {
        storeBytes(body);
        // The window goes back to its start each time. Otherwise a body that was not read could
        // pass with the position of the body before it.
        window.setGeometry(50, 60, 400, 300);
        LoadFormPosition(kApp, &window);
        EXPECT_EQ(window.geometry(), QRect(7, 5, 400, 300)) << body;
        EXPECT_EQ(folderNames(), QStringList{QStringLiteral("BrTreeWeigh.conf")}) << body;
    }
}

// Neither a FIFO (reading it would wait for a writer) nor a folder is a
// settings file.
TEST_F(PlacementStore, WhatIsNoFileAtAllIsSetAsideUnopened)
{
    for (const char* kind : {"fifo", "folder"}) {
        config.folder("BrTreeWeigh");
        // Comparing with a std::string compares the text. Two char pointers would be compared by
        // address.
        if (kind == std::string("fifo"))
            config.fifo("BrTreeWeigh/BrTreeWeigh.conf");
        else
            config.folder("BrTreeWeigh/BrTreeWeigh.conf");
        EXPECT_NO_THROW(SaveFormPosition(kApp, &window)) << kind;
        EXPECT_EQ(fileText().count(QStringLiteral("Form_Treeweigh_")), 4) << kind;
        // The whole folder goes, with what was set aside in it, so that the second kind starts
        // from nothing as well.
        QDir(QFileInfo(filePath()).absolutePath()).removeRecursively();
    }
}

// Each file set aside keeps its own name; none replaces another.
TEST_F(PlacementStore, EveryFileSetAsideIsKept)
{
    // None of these bodies is a group or a value, so each save sets the file aside before it
    // writes its own. The next round then overwrites that saved file with the next body.
    for (const char* body : {"first\n", "second\n", "third\n"}) {
        storeBytes(body);
        SaveFormPosition(kApp, &window);
    }
    // The first file set aside gets the bare suffix, and later ones count on from 2.
    EXPECT_EQ(folderNames(), (QStringList{QStringLiteral("BrTreeWeigh.conf"), QStringLiteral("BrTreeWeigh.conf.unreadable"),
                                          QStringLiteral("BrTreeWeigh.conf.unreadable.2"),
                                          QStringLiteral("BrTreeWeigh.conf.unreadable.3")}));
    EXPECT_EQ(bytesOf(filePath() + QLatin1String(".unreadable")), "first\n");
    EXPECT_EQ(bytesOf(filePath() + QLatin1String(".unreadable.2")), "second\n");
    EXPECT_EQ(bytesOf(filePath() + QLatin1String(".unreadable.3")), "third\n");
}

// Counts what reaches the store, and fails the write of one value.
class ScriptedStore : public SettingsStore {
public:
    // Both are static because a save makes its store through the factory and frees it before the
    // test can look. They outlive the store, so the test has to set them before it starts.
    inline static int writes = 0;
    inline static QString failOn;

    bool openKey(const QString&) override { return true; }
    bool valueExists(const QString&) override { return false; }
    QString readText(const QString&) override { return {}; }
    void writeText(const QString& name, const QString&) override
    {
        // The check comes before the count, so the failing write is not counted.
        if (name == failOn)
            throw SettingsStoreError("Failed to set data for '" + name.toStdString() + "'");
        ++writes;
    }
    void deleteValue(const QString&) override {}
    void closeKey() override {}
};

TEST_F(PlacementStore, AWriteFailingPartWayKeepsTheValuesBeforeIt)
{
    // The factory is shared by the whole process, not held by the fixture. From here on, saves
    // reach the scripted store and no file is touched.
    setStoreFactory([](RegistryRoot) { return std::make_unique<ScriptedStore>(); });
    ScriptedStore::writes = 0;
    ScriptedStore::failOn = QStringLiteral("Form_Treeweigh_Width");
    EXPECT_THROW(SaveFormPosition(kApp, &window), SettingsStoreError);
    // Top and left are written before the width fails. A different order of writing would change
    // this number.
    EXPECT_EQ(ScriptedStore::writes, 2);
    EXPECT_EQ(oRegistry, nullptr);
    // Without this, later tests in the same process would save into the scripted store. The checks
    // above are EXPECT and not ASSERT, so that a failure still gets here.
    setStoreFactory([](RegistryRoot) { return std::make_unique<IniSettingsStore>(); });
}

} // namespace

// The fixtures hold widgets, and a QWidget needs a QApplication first, so the tests have their own
// main. The platform has to be chosen before the application object is made, because Qt reads the
// variable at that point.
int main(int argc, char* argv[])
{
    // No display needed: test discovery runs the binary outside ctest too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
