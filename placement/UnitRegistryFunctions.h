#pragma once

#include "SettingsStore.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

// Keeps a window's position and size in the per-user settings store from one
// start of the program to the next: four text values under the key
// "Software/<application>/<window's object name>", named after the window
// with "_Top", "_Left", "_Width" and "_Height".
namespace UnitRegistryFunctions {

enum class RegistryRoot { CurrentUser };
inline constexpr RegistryRoot HKEY_CURRENT_USER = RegistryRoot::CurrentUser;

// The one store object: alive only during one save or one load.
extern std::unique_ptr<SettingsStore> oRegistry;
// The key path of the last RegistryOpen.
extern QString cRegKey;

void RegistryOpen(RegistryRoot hRoot, const QString& cKey);
void RegistryClose();

// Writes the four values; a failed write passes on to the caller after the
// store object is freed.
void SaveFormPosition(const QString& cApp, QWidget* oForm);
// Applies the values that exist; a value that cannot be read or converted
// deletes all four, silently.
void LoadFormPosition(const QString& cApp, QWidget* oForm);

// Which store RegistryOpen creates; the INI file store unless replaced (tests
// count or fail writes through their own).
using StoreFactory = std::function<std::unique_ptr<SettingsStore>(RegistryRoot)>;
void setStoreFactory(StoreFactory factory);
// A store object of the kind RegistryOpen creates, for other settings of the
// program kept in the same store.
std::unique_ptr<SettingsStore> newStore(RegistryRoot hRoot);

} // namespace UnitRegistryFunctions
