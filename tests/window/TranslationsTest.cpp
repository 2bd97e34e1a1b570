// The window in German and French: the language chosen from the user's, the
// texts of the window, its menus and its assistive names translated, what is
// not text left alone, and English as written.

#include "ExcludePatternCheck.h"
#include "ExcludePatterns.h"
#include "ProbeOutput.h"
#include "ReportFileFormats.h"
#include "ReportTableView.h"
#include "TDirectoryListBox.h"
#include "WindowFixture.h"
#include "WindowTranslations.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFile>
#include <QLibraryInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The window's languages, and how a text reads in each.
enum Language { English, German, French, kLanguageCount };

struct LanguageCase {
    const char* name;
    QLocale locale;
    const char* installed; // the translation WindowTranslations installs for it
};

const std::array<LanguageCase, kLanguageCount> kLanguages = {{
    {"English", QLocale(QLocale::English, QLocale::UnitedStates), ""},
    {"German", QLocale(QLocale::German, QLocale::Germany), "de"},
    {"French", QLocale(QLocale::French, QLocale::France), "fr"},
}};

using Texts = std::array<const char*, kLanguageCount>;

TEST(WindowLanguage, IsTheFirstOfTheUsersLanguagesThatIsEnglishOrTranslated)
{
    EXPECT_EQ(WindowTranslations::available(), QStringList({QStringLiteral("de"), QStringLiteral("fr")}))
        << "the translations compiled into the program";
    const QStringList translated{QStringLiteral("de"), QStringLiteral("fr")};
    const struct {
        QStringList uiLanguages;
        const char* chosen;
    } cases[] = {
        {{QStringLiteral("de-DE")}, "de"},
        {{QStringLiteral("de-CH"), QStringLiteral("de")}, "de"},
        {{QStringLiteral("fr-CA")}, "fr"},
        {{QStringLiteral("es-ES"), QStringLiteral("fr-FR"), QStringLiteral("de-DE")}, "fr"},
        // English first: the texts as written, whatever comes after it.
        {{QStringLiteral("en-GB"), QStringLiteral("de-DE")}, ""},
        {{QStringLiteral("C")}, ""},
        {{QStringLiteral("ja-JP")}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WindowTranslations::chosenLanguage(c.uiLanguages, translated), QLatin1String(c.chosen))
            << c.uiLanguages.join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_EQ(WindowTranslations(QLocale::c()).language(), QString());
}

class TranslatedWindow : public WindowWithDataFixture {
protected:
    // Right-clicks the report pane and gives back the texts of its menu's items.
    QStringList reportMenuItems()
    {
        QStringList items;
        whenUp<QMenu>([&items](QMenu* menu) {
            for (const QAction* action : menu->actions())
                if (!action->isSeparator())
                    items << action->text();
            menu->close();
        });
        QWidget* viewport = form->WB_Files->tableView()->viewport();
        const QPoint at(20, 10);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
        return items;
    }

    void runOverData()
    {
        ASSERT_TRUE(child<TDirectoryListBox>("DirectoryListBox_Start")->setDirectoryPath(
            QByteArray::fromStdString(tree.path("Data"))));
        form->I_StartClick();
    }
};

TEST_F(TranslatedWindow, ShowsItsTextsInTheLanguageInstalledAndLeavesWhatIsNotText)
{
    struct Shown {
        const char* what;
        std::function<QString()> text;
        Texts expected;
    };
    const Shown shown[] = {
        {"a box's caption", [this] { return form->Label1->text(); },
         {"Searched", "Durchsucht", "Parcourus"}},
        {"a check box", [this] { return form->CheckBox_SubDirs->text(); },
         {"Cascade into Sub-Folders", "Unterordner einbeziehen", "Inclure les sous-dossiers"}},
        {"a radio button", [this] { return form->RB_FilesOver->text(); },
         {"Files Over", "Dateien über", "Fichiers de plus de"}},
        {"a tooltip, with its key", [this] { return form->I_About->toolTip(); },
         {"About TreeWeigh (F1)", "Über TreeWeigh (F1)", "À propos de TreeWeigh (F1)"}},
        {"the About text's first line",
         [this] { return form->M_Abount->toPlainText().section(QLatin1Char('\n'), 0, 0); },
         {"TreeWeigh - a tool for folder maintenance.", "TreeWeigh - ein Werkzeug für die Pflege von Ordnern.",
          "TreeWeigh - un outil pour l'entretien des dossiers."}},
        {"a command's accessible name", [this] { return form->I_Start->accessibleName(); },
         {"Start Processing", "Verarbeitung starten", "Lancer le traitement"}},
        {"the report pane's menu", [this] { return reportMenuItems().join(QLatin1Char('|')); },
         {"&Copy|Select &All|&Sort By|Open Folder|Copy Path|Show Map|Save Report As…|Open Scan…|Compare With Scan…"
          "|Save Scan As…",
          "&Kopieren|&Alles auswählen|&Sortieren nach|Ordner öffnen|Pfad kopieren|Karte anzeigen|Bericht speichern unter …"
          "|Scan öffnen …|Mit Scan vergleichen …|Scan speichern unter …",
          "&Copier|Tout &sélectionner|&Trier par|Ouvrir le dossier|Copier le chemin|Afficher la carte|"
          "Enregistrer le rapport sous…|Ouvrir une analyse…|Comparer avec une analyse…|Enregistrer l'analyse sous…"}},
        {"the save dialog's first filter", [] { return ReportFileFormats::filters().value(0); },
         {"HTML document (*.html *.htm)", "HTML-Dokument (*.html *.htm)", "Document HTML (*.html *.htm)"}},
        {"the announcement of a run's end", [this] { return form->lastAnnouncement(); },
         {"Run finished: 3 folders, 4 files, 0.011 MB.", "Durchlauf beendet: 3 Ordner, 4 Dateien, 0.011 MB.",
          "Analyse terminée\u00a0: 3 dossiers, 4 fichiers, 0.011\u00a0Mo."}},
        // The program's name and version, and figures: the same in every language.
        {"the window title", [this] { return form->windowTitle(); },
         {"Brimlow - Tree Weigh - Version 3", "Brimlow - Tree Weigh - Version 3", "Brimlow - Tree Weigh - Version 3"}},
        {"the size field", [this] { return form->E_FileSize->text(); }, {"100", "100", "100"}},
    };
    for (int language = English; language < kLanguageCount; ++language) {
        const LanguageCase& in = kLanguages[std::size_t(language)];
        SCOPED_TRACE(in.name);
        const WindowTranslations translations(in.locale);
        EXPECT_EQ(translations.language(), QLatin1String(in.installed));
        if (language == English) {
            EXPECT_FALSE(translations.hasQtTranslation()) << "nothing is loaded for English";
        }
        showWindow();
        runOverData();
        for (const Shown& s : shown)
            EXPECT_EQ(s.text(), QString::fromUtf8(s.expected[std::size_t(language)])) << s.what;
        // The file dialog's filter, as it comes back, still chooses its format.
        EXPECT_EQ(ReportFileFormats::forFilter(ReportFileFormats::filters().value(1)).suffix, QStringLiteral("csv"));
        form.reset();
        scan.reset();
    }
}

// The layout was drawn for the English texts: in every language each text
// fits its control and no control covers another, as the window opens and
// at its narrowest, with the counters' panels and the size field on show.
TEST_F(TranslatedWindow, EveryTextFitsAndNoControlCoversAnotherAtAnyWidth)
{
    for (const LanguageCase& in : kLanguages) {
        SCOPED_TRACE(in.name);
        const WindowTranslations translations(in.locale);
        showWindow();
        form->showProgressPanels();
        for (QLabel* counter : {form->L_NumDirs, form->L_NumFiles, form->L_TotSize})
            counter->setText(QStringLiteral("1,234,567"));
        // The size field and its unit show with a mode of sizes.
        form->RB_FilesOver->click();
        ASSERT_TRUE(form->E_FileSize->isVisible());
        QApplication::processEvents();
        {
            SCOPED_TRACE("as it opens");
            expectTextsFitAndNothingCovers();
        }
        form->resize(form->minimumSize());
        QApplication::processEvents();
        {
            SCOPED_TRACE("at its narrowest");
            expectTextsFitAndNothingCovers();
        }
        form.reset();
        scan.reset();
    }
}

// The reasons come from the one check of a pattern, worded in English for
// the command line tool too: each has its translation, and the English is
// that tool's wording.
TEST(WindowLanguage, APatternsRefusalIsTranslatedAndInEnglishWordedAsTheToolWordsIt)
{
    const QString patterns[] = {
        QString(),
        QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"),
        QStringLiteral("a\\"),
        QStringLiteral("a[b"),
        QStringLiteral("/srv/x"),
        QStringLiteral("a/b"),
        QStringLiteral("./build/"),
    };
    const Texts starts = {"bad exclude pattern '", "Ungültiges Ausschlussmuster „", "Motif d'exclusion incorrect «"};
    for (const QString& pattern : patterns) {
        const QByteArray bytes = pattern.toUtf8();
        const std::string_view view(bytes.constData(), std::size_t(bytes.size()));
        const QString reason = QString::fromStdString(ExcludePatterns::problemWith(view));
        SCOPED_TRACE(reason.toStdString());
        ASSERT_FALSE(reason.isEmpty());
        EXPECT_EQ(ExcludePatternCheck::errorFor(pattern, 3),
                  QString::fromStdString(ExcludePatterns::refusalOf(view, " on line 3")));
        EXPECT_EQ(ExcludePatternCheck::errorFor(pattern), QString::fromStdString(ExcludePatterns::refusalOf(view)));
        for (const Language language : {German, French}) {
            const WindowTranslations translations(kLanguages[language].locale);
            const QString error = ExcludePatternCheck::errorFor(pattern, 3);
            EXPECT_TRUE(error.startsWith(QString::fromUtf8(starts[language]))) << error.toStdString();
            EXPECT_FALSE(error.contains(reason)) << "not translated: " << error.toStdString();
        }
    }
}

// Qt's own texts (the buttons of boxes, the file dialog) come in the same
// language, from Qt's translations where they are installed.
TEST(WindowLanguage, QtsOwnTextsFollowWhereQtsTranslationsAreInstalled)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const Language language : {German, French}) {
        const LanguageCase& in = kLanguages[language];
        SCOPED_TRACE(in.name);
        if (!QFile::exists(folder + QStringLiteral("/qtbase_") + QLatin1String(in.installed) + QStringLiteral(".qm")))
            GTEST_SKIP() << "Qt's translations are not installed in " << folder.toStdString()
                         << " (package qt6-translations-l10n)";
        const WindowTranslations translations(in.locale);
        EXPECT_TRUE(translations.hasQtTranslation());
        const QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(),
                  QString::fromUtf8(language == German ? "Abbrechen" : "Annuler"));
    }
}

// Runs the program's probe with exactly `environment` and gives back what it
// printed: the language is read from the locale variables once per process.
std::string probeUnder(std::vector<std::string> environment, const std::string& configFolder)
{
    environment.push_back("QT_QPA_PLATFORM=offscreen");
    environment.push_back("XDG_CONFIG_HOME=" + configFolder);
    return probeOutput(TREEWEIGH_WINDOW_LANGUAGE_PROBE, TREEWEIGH_EMULATOR, environment);
}

// The program takes its language from the locale variables as gettext
// does: LANGUAGE's list first, but never past the C locale, from the locale
// data Qt carries (none need be installed).
TEST(WindowLanguage, TheProgramFollowsTheLocaleVariables)
{
    const TempTree config;
    const std::string english = "Searched\nStart Processing\n";
    const std::string german = "Durchsucht\nVerarbeitung starten\n";
    const std::string french = "Parcourus\nLancer le traitement\n";
    const struct {
        std::vector<std::string> environment;
        const std::string& expected;
    } cases[] = {
        {{"LC_ALL=C"}, english},
        {{"LANG=de_DE.UTF-8"}, german},
        {{"LC_ALL=fr_FR.UTF-8"}, french},
        {{"LANG=en_US.UTF-8"}, english},
        {{"LANG=es_ES.UTF-8"}, english},
        {{"LANG=de_DE.UTF-8", "LANGUAGE=fr:de"}, french},
        {{"LANG=de_DE.UTF-8", "LANGUAGE=en:de"}, english},
        {{"LC_ALL=C", "LANGUAGE=de"}, english},
    };
    for (const auto& c : cases) {
        std::string variables;
        for (const std::string& v : c.environment)
            variables += v + " ";
        EXPECT_EQ(probeUnder(c.environment, config.root()), c.expected) << variables;
    }
}

} // namespace
