/*
 * Wraps one owned QSettings object in INI format and flattens each section and key into a single
 * "section/key" path. Every change is synced before its method returns. The public constructor and
 * AtFile differ only in the file path they hand to the private constructor.
 */
#include "platform/desktop/SettingsStore.h"

#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace zk {

QString SettingsStore::DefaultFilePath(const QString& appName)
{
    // For appName "main" this gives "<generic config folder>/zorvik/main.ini".
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/zorvik/")
           + appName + QStringLiteral(".ini");
}

SettingsStore::SettingsStore(const QString& appName)
    : SettingsStore(std::make_unique<QSettings>(DefaultFilePath(appName), QSettings::IniFormat))
{
}

SettingsStore::SettingsStore(std::unique_ptr<QSettings> settings) : m_settings(std::move(settings)) {}

SettingsStore SettingsStore::AtFile(const QString& filePath)
{
    return SettingsStore(std::make_unique<QSettings>(filePath, QSettings::IniFormat));
}

SettingsStore::SettingsStore(SettingsStore&&) noexcept = default;
SettingsStore& SettingsStore::operator=(SettingsStore&&) noexcept = default;
SettingsStore::~SettingsStore() = default;

QString SettingsStore::Get(const QString& section, const QString& key, const QString& defaultValue) const
{
    // A missing key gives an invalid QVariant, which tells it apart from a key stored with an
    // empty text.
    const QVariant v = m_settings->value(section + u'/' + key);
    if (!v.isValid())
        return defaultValue;
    // A hand-edited INI line with unquoted commas comes back as a list; every value of
    // this store is one text, so the pieces are joined again.
    if (v.userType() == QMetaType::QStringList)
        return v.toStringList().join(u',');
    return v.toString();
}

void SettingsStore::Save(const QString& section, const QString& key, const QString& value)
{
    m_settings->setValue(section + u'/' + key, value);
    // Syncing at once writes the change to the file now rather than whenever QSettings would flush
    // it; Delete and RemoveApplication do the same.
    m_settings->sync();
}

void SettingsStore::Delete(const QString& section, const QString& key)
{
    m_settings->remove(section + u'/' + key);
    m_settings->sync();
}

void SettingsStore::RemoveApplication()
{
    m_settings->clear();
    m_settings->sync();
}

QString SettingsStore::filePath() const { return m_settings->fileName(); }

} // namespace zk
