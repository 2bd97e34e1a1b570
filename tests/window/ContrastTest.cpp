// Every text the window and the report paint, against what it stands on:
// at least 4.5:1 under a dark palette, and under the default light one but
// where the report's own fixed colours fall short (kept exactly, as the
// default look is fixed).

#include "ReadableInk.h"
#include "ReportTableView.h"
#include "TDirectoryListBox.h"
#include "TWebBrowser.h"
#include "WindowFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

namespace {

// A dark scheme as desktops ship them (the face as qt6ct's dark scheme has it).
QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor("#222020"));
    dark.setColor(QPalette::WindowText, QColor("#ffffff"));
    dark.setColor(QPalette::Base, QColor("#1a1a1a"));
    dark.setColor(QPalette::AlternateBase, QColor("#2a2a2a"));
    dark.setColor(QPalette::Text, QColor("#ffffff"));
    dark.setColor(QPalette::Button, QColor("#302e2e"));
    dark.setColor(QPalette::ButtonText, QColor("#ffffff"));
    dark.setColor(QPalette::ToolTipBase, QColor("#302e2e"));
    dark.setColor(QPalette::ToolTipText, QColor("#ffffff"));
    dark.setColor(QPalette::Highlight, QColor("#1d5a99"));
    dark.setColor(QPalette::HighlightedText, QColor("#ffffff"));
    dark.setColor(QPalette::Light, QColor("#4a4848"));
    dark.setColor(QPalette::Dark, QColor("#111010"));
    return dark;
}

struct Pair {
    QString what;
    QColor ink, ground;
};

class Contrast : public WindowWithDataFixture {
protected:
    QPalette m_before;

    void SetUp() override
    {
        WindowWithDataFixture::SetUp();
        m_before = QApplication::palette();
    }
    void TearDown() override
    {
        WindowWithDataFixture::TearDown();
        QApplication::setPalette(m_before);
    }

    // The window's texts on show, each with its ground.
    std::vector<Pair> windowPairs() const
    {
        std::vector<Pair> pairs;
        for (QWidget* w : form->findChildren<QWidget*>()) {
            if (!w->isVisible() || w->objectName().isEmpty())
                continue;
            const QPalette& p = w->palette();
            const QString name = w->objectName();
            if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w))
                pairs.push_back({name, p.color(QPalette::WindowText), p.color(QPalette::Window)});
            else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QListWidget*>(w) || qobject_cast<QPlainTextEdit*>(w))
                pairs.push_back({name, p.color(QPalette::Text), p.color(QPalette::Base)});
            else if (qobject_cast<QComboBox*>(w))
                pairs.push_back({name, p.color(QPalette::ButtonText), p.color(QPalette::Button)});
        }
        return pairs;
    }

    // The report's inks after runs that use every row look: all levels with
    // debug rows, then a file list.
    std::vector<Pair> reportPairs()
    {
        std::vector<Pair> pairs;
        ReportTableView* table = child<TWebBrowser>("WB_Files")->tableView();
        auto collect = [&] {
            for (const ReportTableView::InkOnGround& i : table->inksInUse())
                pairs.push_back({i.rowClass + QLatin1Char('.') + i.cellClass, i.ink, i.ground});
        };
        EXPECT_TRUE(child<TDirectoryListBox>("DirectoryListBox_Start")->setDirectory(
            QString::fromStdString(tree.path("Data"))));
        child<QAbstractButton>("CB_MainOnly")->setChecked(false);
        child<QAbstractButton>("CB_Debug")->setChecked(true);
        click(child<QWidget>("I_Start"));
        collect();
        child<QAbstractButton>("CB_Debug")->setChecked(false);
        child<QAbstractButton>("RB_FilesOver")->setChecked(true);
        child<QLineEdit>("E_FileSize")->setText(QStringLiteral("0"));
        click(child<QWidget>("I_Start"));
        collect();
        return pairs;
    }

    static QStringList faint(const std::vector<Pair>& pairs)
    {
        QStringList below;
        for (const Pair& p : pairs)
            if (ReadableInk::contrast(p.ink, p.ground) < ReadableInk::kTextContrast)
                below << QStringLiteral("%1 %2 on %3 (%4:1)")
                             .arg(p.what, p.ink.name(), p.ground.name())
                             .arg(ReadableInk::contrast(p.ink, p.ground), 0, 'f', 2);
        below.removeDuplicates();
        below.sort();
        return below;
    }
};

TEST_F(Contrast, EveryTextIsReadableUnderADarkPalette)
{
    QApplication::setPalette(darkPalette());
    showWindow();
    form->showProgressPanels();
    EXPECT_EQ(faint(windowPairs()), QStringList{});
    const std::vector<Pair> report = reportPairs();
    EXPECT_GE(report.size(), 8u) << "every look of the report was seen";
    EXPECT_EQ(faint(report), QStringList{});
}

TEST_F(Contrast, UnderTheDefaultPaletteOnlyTheReportsOwnGreenOnItsTintsFallsShort)
{
    showWindow();
    form->showProgressPanels();
    EXPECT_EQ(faint(windowPairs()), QStringList{});
    // The level figures' green on the light stripe: the report's stylesheet
    // fixes both, and the default look stays as it is.
    EXPECT_EQ(faint(reportPairs()), QStringList{QStringLiteral("Alt.Lvl #088a08 on #f2f2f2 (4.03:1)")});
}

} // namespace
