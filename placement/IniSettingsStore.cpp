#include "IniSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace {

// Far more than the store ever writes; a larger file is not its own.
constexpr qint64 kLargestOwnFile = 1 << 20;
// Names tried for a file set aside before giving up.
constexpr int kSetAsideNames = 999;

bool isIniSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Whether `data` reads as the store's own text: UTF-8 without NULs, each line
// blank, a ';' comment, a [group] header or a key=value pair. Lines end where
// QSettings ends them: at a line break or a ';' outside double quotes, a
// backslash escaping the next character.
bool isOwnText(QByteArrayView data)
{
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    if (data.contains('\0'))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    [[maybe_unused]] const QString decoded = utf8(data);
    if (utf8.hasError())
        return false;

    const qsizetype size = data.size();
    qsizetype i = 0;
    while (i < size) {
        while (i < size && isIniSpace(data[i]))
            ++i;
        if (i == size)
            break;
        if (data[i] == ';') {
            while (i < size && data[i] != '\n' && data[i] != '\r')
                ++i;
            continue;
        }
        const qsizetype start = i;
        bool inQuotes = false;
        bool hasEquals = false;
        for (; i < size; ++i) {
            const char c = data[i];
            if (c == '"')
                inQuotes = !inQuotes;
            else if (c == '\\')
                ++i;
            else if (inQuotes)
                continue;
            else if (c == '=')
                hasEquals = true;
            else if (c == '\n' || c == '\r' || c == ';')
                break;
        }
        const QByteArrayView line = data.sliced(start, std::min(i, size) - start);
        if (line.startsWith('[') ? !line.contains(']') : !hasEquals)
            return false;
    }
    return true;
}

// Whether the file at `path` is absent, unreadable to this user (QSettings
// reports that itself), or the store's own.
bool isOwnFileOrNone(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    // Checked before opening: reading a FIFO would wait for a writer.
    if (!info.isFile() || info.size() > kLargestOwnFile)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    return isOwnText(file.read(kLargestOwnFile + 1));
}

// Renames the file at `path` to the first free name that says why, never
// replacing another file.
bool setAside(const QString& path)
{
    const QByteArray from = QFile::encodeName(path);
    for (int n = 1; n <= kSetAsideNames; ++n) {
        QString name = path + QLatin1String(".unreadable");
        if (n > 1)
            name += QLatin1Char('.') + QString::number(n);
        const QByteArray to = QFile::encodeName(name);
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS)
            return false;
        // A file system that cannot rename without replacing: look first.
        if (QFileInfo(name).exists() || QFileInfo(name).isSymLink())
            continue;
        return std::rename(from.constData(), to.constData()) == 0;
    }
    return false;
}

} // namespace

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
    if (!isOwnFileOrNone(path) && !setAside(path)) {
        m_settings.reset();
        return false;
    }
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
