/*
 * Carries a window's outer rectangle to and from a settings store as four decimal texts. Saving
 * and loading both open the shared store object through the replaceable factory, work through the
 * suffixes in one fixed order and free the object on every way out. Loading passes each text
 * through a strict conversion before it reaches the window, and one bad value sends control to a
 * handler that deletes the whole set.
 */
#include "UnitRegistryFunctions.h"

#include "IniSettingsStore.h"
#include "OuterGeometry.h"

#include <QWidget>

#include <array>
#include <optional>

namespace UnitRegistryFunctions {

std::unique_ptr<SettingsStore> oRegistry;
QString cRegKey;

namespace {

// Returned by reference so that setStoreFactory can replace the factory in place; being a local
// static, it is built on first use.
StoreFactory& storeFactory()
{
    static StoreFactory factory = [](RegistryRoot) { return std::make_unique<IniSettingsStore>(); };
    return factory;
}

// The order is shared with the values array in SaveFormPosition and the cases in applyValue;
// change all three together.
const std::array<const char*, 4> kSuffixes = {"_Top", "_Left", "_Width", "_Height"};

// The window needs an object name: with an empty one the path has two parts, which
// IniSettingsStore::openKey refuses.
QString keyPathOf(const QString& cApp, const QWidget* oForm)
{
    return QLatin1String("Software/") + cApp + QLatin1Char('/') + oForm->objectName();
}

// RegistryClose at the end of a save or load, whatever happens.
struct RegistryCloser {
    ~RegistryCloser() { RegistryClose(); }
};

// A whole decimal number in 32 bits: optional sign, digits, nothing else.
std::optional<int> toInt32(const QString& text)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    // toLongLong skips surrounding blanks, so " 12" is caught by the trimmed comparison;
    // "2147483648" parses in 64 bits but fails the range check.
    if (!ok || text.isEmpty() || text.trimmed() != text || value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

// Each value goes to the window's outer rectangle, as it was read from it.
void applyValue(QWidget* oForm, std::size_t which, int value)
{
    switch (which) {
    case 0: OuterGeometry::setTop(oForm, value); break;
    case 1: OuterGeometry::setLeft(oForm, value); break;
    case 2: OuterGeometry::setWidth(oForm, value); break;
    case 3: OuterGeometry::setHeight(oForm, value); break;
    }
}

} // namespace

void setStoreFactory(StoreFactory factory)
{
    storeFactory() = std::move(factory);
}

std::unique_ptr<SettingsStore> newStore(RegistryRoot hRoot)
{
    return storeFactory()(hRoot);
}

void RegistryOpen(RegistryRoot hRoot, const QString& cKey)
{
    oRegistry = storeFactory()(hRoot);
    cRegKey = cKey;
}

void RegistryClose()
{
    oRegistry.reset();
}

void SaveFormPosition(const QString& cApp, QWidget* oForm)
{
    const QString name = oForm->objectName();
    RegistryOpen(HKEY_CURRENT_USER, keyPathOf(cApp, oForm));
    const RegistryCloser closer;

    // The result is not checked: with the INI store, a failed open surfaces as the first writeText
    // throwing.
    oRegistry->openKey(cRegKey);
    const QRect rect = OuterGeometry::of(oForm);
    const std::array<int, 4> values = {rect.top(), rect.left(), rect.width(), rect.height()};
    for (std::size_t i = 0; i < kSuffixes.size(); ++i)
        oRegistry->writeText(name + QLatin1String(kSuffixes[i]), QString::number(values[i]));
    oRegistry->closeKey();
}

void LoadFormPosition(const QString& cApp, QWidget* oForm)
{
    const QString name = oForm->objectName();
    RegistryOpen(HKEY_CURRENT_USER, keyPathOf(cApp, oForm));
    const RegistryCloser closer;

    oRegistry->openKey(cRegKey);
    // Values take effect one by one: with "50", "20" and then "abc" as the width, the window keeps
    // its new top and left though all four values are deleted.
    try {
        for (std::size_t i = 0; i < kSuffixes.size(); ++i) {
            const QString valueName = name + QLatin1String(kSuffixes[i]);
            if (!oRegistry->valueExists(valueName))
                continue;
            const std::optional<int> value = toInt32(oRegistry->readText(valueName));
            if (!value)
                throw SettingsStoreError("not an integer");
            applyValue(oForm, i, *value);
        }
    } catch (const std::exception&) {
        // Unusable stored values are dropped, so that the next save starts clean.
        for (const char* suffix : kSuffixes) {
            // Guarded per name, so a failed deletion does not keep the others from being tried.
            try {
                const QString valueName = name + QLatin1String(suffix);
                if (oRegistry->valueExists(valueName))
                    oRegistry->deleteValue(valueName);
            } catch (const std::exception&) {
            }
        }
    }
    oRegistry->closeKey();
}

} // namespace UnitRegistryFunctions
