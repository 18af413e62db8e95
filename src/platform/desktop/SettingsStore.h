#pragma once
#include <QString>
#include <memory>

class QSettings;

namespace zk {

// The per-user store of text settings, addressed by application name, section and key.
// Each application name has its own INI file, by default
// $XDG_CONFIG_HOME/zorvik/<application>.ini, so removing an application's whole key is
// removing that file's contents.
class SettingsStore {
public:
    explicit SettingsStore(const QString& appName);
    // A store kept in a given file (tests, or a store beside a portable copy).
    static SettingsStore AtFile(const QString& filePath);

    SettingsStore(SettingsStore&&) noexcept;
    SettingsStore& operator=(SettingsStore&&) noexcept;
    ~SettingsStore();

    // The stored text, or `defaultValue` when the key is missing.
    QString Get(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    void Save(const QString& section, const QString& key, const QString& value);
    void Delete(const QString& section, const QString& key);
    // Removes every section and key of the application. Failures are not reported.
    void RemoveApplication();

    QString filePath() const;
    static QString DefaultFilePath(const QString& appName);

private:
    explicit SettingsStore(std::unique_ptr<QSettings> settings);
    std::unique_ptr<QSettings> m_settings;
};

} // namespace zk
