#pragma once

#include <QString>

#include <stdexcept>

// A failed store operation; the message is what the user sees.
class SettingsStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The per-user settings store, with the semantics of a registry key: named
// values, each either of text type or of some other type.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // Opens the key at `keyPath` ("Software/<application>/<window>"), creating
    // it when absent. Reports success; never throws.
    virtual bool openKey(const QString& keyPath) = 0;
    virtual bool valueExists(const QString& name) = 0;
    // The text of a value of text type; throws for a value of any other type.
    virtual QString readText(const QString& name) = 0;
    // Stores `text` as a text value, replacing any value of that name; throws
    // "Failed to set data for '<name>'" when it cannot be stored.
    virtual void writeText(const QString& name, const QString& text) = 0;
    virtual void deleteValue(const QString& name) = 0;
    virtual void closeKey() = 0;
};
