#include "WindowTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

namespace {

const QString kProgramPrefix = QStringLiteral("treeweigh_");

} // namespace

const QString WindowTranslations::kFolder = QStringLiteral(":/translations");

QStringList WindowTranslations::available()
{
    QStringList languages;
    const QStringList files = QDir(kFolder).entryList({kProgramPrefix + QStringLiteral("*.qm")}, QDir::Files);
    for (const QString& file : files)
        languages << file.mid(kProgramPrefix.size()).chopped(3);
    return languages;
}

QString WindowTranslations::chosenLanguage(const QStringList& uiLanguages, const QStringList& translated)
{
    for (const QString& name : uiLanguages) {
        const QLocale locale(name);
        // English is the texts' own language; the C locale is no language at
        // all. A language further down the user's list never comes before it.
        if (locale.language() == QLocale::English || locale.language() == QLocale::C)
            return {};
        const QString language = QLocale::languageToCode(locale.language());
        if (translated.contains(language))
            return language;
    }
    return {};
}

WindowTranslations::WindowTranslations(const QLocale& locale)
{
    // The C locale asks for the texts as written, whatever else the
    // environment says (LANGUAGE among them), as gettext takes it.
    if (locale.language() == QLocale::C)
        return;
    const QString language = chosenLanguage(locale.uiLanguages(), available());
    if (language.isEmpty())
        return;
    auto program = std::make_unique<QTranslator>();
    if (!program->load(kProgramPrefix + language, kFolder))
        return;
    m_language = language;
    // Qt's own first: a translator installed later is asked first, and the
    // program's texts are the program's.
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt.get());
        m_qt = std::move(qt);
    }
    QCoreApplication::installTranslator(program.get());
    m_program = std::move(program);
    s_installedNow = m_language;
}

WindowTranslations::~WindowTranslations()
{
    if (!m_language.isEmpty())
        s_installedNow.clear();
}
