/*
 * Loads and saves the walk options as three texts under one key of the settings store. Loading
 * starts from default options and reads each value by itself, so an unusable one is deleted
 * without disturbing the others. Saving writes the same spellings that the readers accept, so the
 * two sides must change together.
 */
#include "WalkOptionsSettings.h"

#include "ExcludePatternCheck.h"
#include "ProgramIdentity.h"
#include "UnitRegistryFunctions.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace WalkOptionsSettings {

namespace {

const QString kOneFileSystem = QStringLiteral("StayOnOneFileSystem");
const QString kSizeOnDisk = QStringLiteral("SizeOnDisk");
const QString kExclude = QStringLiteral("Exclude");

QString keyPath()
{
    return QLatin1String("Software/") + QLatin1String(ProgramIdentity::kApplicationKey) + QLatin1String("/Options");
}

// Closes the key whatever happens.
struct KeyCloser {
    // Declare the closer after the store: it is then destroyed first, while the store still
    // exists.
    SettingsStore& store;
    ~KeyCloser() { store.closeKey(); }
};

// The match is exact: "True", "1" or an empty text gives no value, which makes readValue delete
// the entry.
std::optional<bool> readFlag(SettingsStore& store, const QString& name)
{
    const QString text = store.readText(name);
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return std::nullopt;
}

// One bad pattern rejects the whole list. An empty text is a valid, empty list and is not deleted.
std::optional<std::vector<std::string>> readPatterns(SettingsStore& store, const QString& name)
{
    std::vector<std::string> patterns;
    for (const QString& line : store.readText(name).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!ExcludePatternCheck::errorFor(line).isEmpty())
            return std::nullopt;
        patterns.push_back(line.toUtf8().toStdString());
    }
    return patterns;
}

// Reads one value into `target`; a value that cannot be used is deleted.
template <typename T, typename Read>
void readValue(SettingsStore& store, const QString& name, T& target, Read read)
{
    // The target changes only after a successful read, so a throw leaves its default and leads on
    // to the deletion.
    try {
        if (!store.valueExists(name))
            return;
        if (std::optional<T> value = read(store, name)) {
            target = std::move(*value);
            return;
        }
    } catch (const std::exception&) {
    }
    // A failed deletion is swallowed, so that the remaining values are still read.
    try {
        store.deleteValue(name);
    } catch (const std::exception&) {
    }
}

} // namespace

WalkOptions load()
{
    WalkOptions options;
    const std::unique_ptr<SettingsStore> store = UnitRegistryFunctions::newStore(UnitRegistryFunctions::HKEY_CURRENT_USER);
    store->openKey(keyPath());
    const KeyCloser closer{*store};
    readValue(*store, kOneFileSystem, options.oneFileSystem, readFlag);
    readValue(*store, kSizeOnDisk, options.diskUsage, readFlag);
    readValue(*store, kExclude, options.excludePatterns, readPatterns);
    return options;
}

void save(const WalkOptions& options)
{
    const std::unique_ptr<SettingsStore> store = UnitRegistryFunctions::newStore(UnitRegistryFunctions::HKEY_CURRENT_USER);
    store->openKey(keyPath());
    const KeyCloser closer{*store};
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    QStringList patterns;
    for (const std::string& pattern : options.excludePatterns)
        patterns << QString::fromStdString(pattern);
    // If one write throws, those after it are skipped, and the key is still closed.
    store->writeText(kOneFileSystem, flag(options.oneFileSystem));
    store->writeText(kSizeOnDisk, flag(options.diskUsage));
    // An empty list is written as an empty text, which reads back as no patterns.
    store->writeText(kExclude, patterns.join(QLatin1Char('\n')));
}

} // namespace WalkOptionsSettings
