#pragma once
#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace zk {

// The installation's pass phrase that guards failure-rate edits in the stock database.
// Only a salted PBKDF2-HMAC-SHA256 digest of it is kept, in a file the administrator
// writes and ordinary users cannot change:
//     pbkdf2-sha256:<iterations>:<salt, base64>:<digest, base64>
// A file that is missing, unreadable, malformed, not a plain file, writable by anyone but
// its owner, or owned by another user than `owner` accepts no phrase at all: the guard
// stays closed rather than trusting a file somebody could have planted.
class LoginPhrase {
public:
    static QString DefaultFilePath(); // login.conf in InstallationConfigDir()
    static constexpr int kIterations = 200000;

    explicit LoginPhrase(QString filePath = DefaultFilePath(), uid_t owner = 0);

    // Whether `typed` is the phrase; the digests are compared in constant time.
    bool Matches(const QString& typed) const;
    // Whether the file can be used at all (for a hint to the administrator).
    bool IsUsable(QString* why = nullptr) const;

    // The line stored for `phrase` with a fresh random salt.
    static QByteArray MakeRecord(const QString& phrase, int iterations = kIterations);
    // The group of the users who may edit failure rates; when it exists, only its members
    // can read the file.
    static constexpr const char* kReadersGroup = "zorvik";
    // Writes the record for `phrase` to `filePath` (replacing the file as a whole; mode 0640
    // with the group `readersGroup` when that group exists, else 0644); creates the folder
    // (0755) when it is missing. False with `error` on failure.
    static bool WriteFile(const QString& filePath, const QString& phrase, QString& error, int iterations = kIterations,
                          const char* readersGroup = kReadersGroup);

private:
    struct Digest {
        int iterations = 0;
        QByteArray salt;
        QByteArray key;
    };
    bool ReadRecord(QByteArray& record, QString* why) const;
    bool ReadDigest(Digest& digest, QString* why) const;

    QString m_path;
    uid_t m_owner;
};

// Equal contents, in a time that depends only on the lengths.
bool ConstantTimeEqual(const QByteArray& a, const QByteArray& b);

} // namespace zk
