#pragma once

#include "SettingsStore.h"

#include <QSettings>

#include <memory>

// The settings store on Linux: an INI file per application in the user's
// configuration folder, $XDG_CONFIG_HOME/<application>/<application>.conf
// (~/.config/... by default), one group per window. A value written as plain
// text is of text type; a value in Qt's typed notation (@Variant, @ByteArray,
// a list) is of another type. Every write is synced before the next, through
// QSettings' lock file and atomic replacement.
//
// A file there that the store cannot read as its own (not a regular file,
// not UTF-8 text, a line that is neither a group, a key=value pair nor a
// ';' comment) is kept, renamed to <file>.unreadable (.unreadable.2, ... when
// that name is taken), and a fresh file begins. Such a file is never written
// over: when it cannot be renamed, the store reads nothing and every write
// fails.
class IniSettingsStore : public SettingsStore {
public:
    bool openKey(const QString& keyPath) override;
    bool valueExists(const QString& name) override;
    QString readText(const QString& name) override;
    void writeText(const QString& name, const QString& text) override;
    void deleteValue(const QString& name) override;
    void closeKey() override;

    // Where the file of `application` lies.
    static QString filePath(const QString& application);

private:
    std::unique_ptr<QSettings> m_settings;
};
