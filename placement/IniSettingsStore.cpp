#include "IniSettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString IniSettingsStore::filePath(const QString& application)
{
    // GenericConfigLocation follows $XDG_CONFIG_HOME.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return base + QLatin1Char('/') + application + QLatin1Char('/') + application + QLatin1String(".conf");
}

bool IniSettingsStore::openKey(const QString& keyPath)
{
    // "Software/<application>/<window>": the file of the application, the
    // window's group in it.
    const QStringList parts = keyPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() != 3 || parts[0] != QLatin1String("Software"))
        return false;
    const QString path = filePath(parts[1]);
    const bool created = QDir().mkpath(QFileInfo(path).absolutePath());
    m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    m_settings->beginGroup(parts[2]);
    return created;
}

bool IniSettingsStore::valueExists(const QString& name)
{
    return m_settings && m_settings->contains(name);
}

QString IniSettingsStore::readText(const QString& name)
{
    if (!m_settings)
        throw SettingsStoreError("Invalid data type for '" + name.toStdString() + "'");
    const QVariant value = m_settings->value(name);
    if (value.typeId() != QMetaType::QString)
        throw SettingsStoreError("Invalid data type for '" + name.toStdString() + "'");
    QString text = value.toString();
    // A text value ends at its first NUL.
    if (const qsizetype nul = text.indexOf(QChar(0)); nul >= 0)
        text.truncate(nul);
    return text;
}

void IniSettingsStore::writeText(const QString& name, const QString& text)
{
    if (m_settings) {
        m_settings->setValue(name, text);
        m_settings->sync();
    }
    if (!m_settings || m_settings->status() != QSettings::NoError)
        throw SettingsStoreError("Failed to set data for '" + name.toStdString() + "'");
}

void IniSettingsStore::deleteValue(const QString& name)
{
    if (!m_settings)
        return;
    m_settings->remove(name);
    m_settings->sync();
}

void IniSettingsStore::closeKey()
{
    if (m_settings)
        m_settings->sync();
    m_settings.reset();
}
