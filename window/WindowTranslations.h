#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <memory>

// The window's texts in the user's language: the program's own translation
// and Qt's (the buttons of its boxes, the file dialog), installed into the
// application for as long as this object lives. The texts are written in
// English: for English, for the C locale and for a language the program has
// no translation of, nothing is installed and every text stays as written.
// Installed before the window is made, whose texts are set as it is made.
class WindowTranslations {
public:
    // Where the program's translations are kept (compiled into the program).
    static const QString kFolder;

    explicit WindowTranslations(const QLocale& locale);
    ~WindowTranslations();
    WindowTranslations(const WindowTranslations&) = delete;
    WindowTranslations& operator=(const WindowTranslations&) = delete;

    // The languages the program is translated into ("de", "fr").
    static QStringList available();
    // The language to show the window in, for a user who prefers the
    // languages `uiLanguages` in this order (as QLocale::uiLanguages gives
    // them): the first one that is English or translated; empty for English.
    static QString chosenLanguage(const QStringList& uiLanguages, const QStringList& translated);

    // The language installed ("de"), or empty when nothing was.
    QString language() const { return m_language; }
    // The language a WindowTranslations alive now has installed, or empty:
    // the window makes room for texts that were drawn in English.
    static QString installedNow() { return s_installedNow; }
    // Whether Qt's own translation of that language was found and installed.
    bool hasQtTranslation() const { return m_qt != nullptr; }

private:
    inline static QString s_installedNow;
    QString m_language;
    // Each removes itself from the application when it goes.
    std::unique_ptr<QTranslator> m_qt;
    std::unique_ptr<QTranslator> m_program;
};
