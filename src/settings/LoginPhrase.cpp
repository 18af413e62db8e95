/*
 * Checks a typed pass phrase against a salted PBKDF2-SHA256 digest kept in an installation file,
 * and writes such a file. Each check rereads the file through ReadInstallationFile, so owner and
 * write permissions are judged again at every call. ReadDigest then splits the trimmed record on
 * ':' and validates all four fields before Matches derives a key from the typed text with the
 * stored salt and iteration count. Writing goes the other way: MakeRecord draws a random salt and
 * formats the line, and WriteFile replaces the file as a whole before setting its group and mode.
 */
#include "settings/LoginPhrase.h"

#include "settings/InstallationFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QSaveFile>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zk {

namespace {

const QByteArray kScheme = QByteArrayLiteral("pbkdf2-sha256");
constexpr int kSaltBytes = 16;
constexpr int kDigestBytes = 32;
// Only this many bytes of the file are ever read; anything after them is ignored.
constexpr qsizetype kMaxRecordBytes = 1024;

// The same derivation makes and checks a record: the phrase as UTF-8, the caller's salt and count,
// and always 32 bytes out, so a stored key of any other length can never match.
QByteArray derive(const QString& phrase, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, phrase.toUtf8(), salt, iterations,
                                              kDigestBytes);
}

} // namespace

// Differences are ORed into one byte instead of returning at the first mismatch, so every byte is
// always visited; only unequal lengths return early, and here both sides are 32 bytes.
bool ConstantTimeEqual(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QString LoginPhrase::DefaultFilePath() { return InstallationConfigDir() + QStringLiteral("/login.conf"); }

LoginPhrase::LoginPhrase(QString filePath, uid_t owner) : m_path(std::move(filePath)), m_owner(owner) {}

bool LoginPhrase::ReadRecord(QByteArray& record, QString* why) const
{
    if (!ReadInstallationFile(m_path, m_owner, kMaxRecordBytes, record, why))
        return false;
    // Drops the newline MakeRecord appends, and any blanks around the record, before it is split.
    record = record.trimmed();
    return true;
}

bool LoginPhrase::ReadDigest(Digest& digest, QString* why) const
{
    QByteArray record;
    if (!ReadRecord(record, why))
        return false;
    // Example: "pbkdf2-sha256:200000:<salt>:<key>" gives four parts. A fifth ':' or another scheme
    // word fails; toInt gives 0 for non-digits, which the iterations test rejects, and a key that
    // does not decode to exactly 32 bytes is rejected too.
    const QList<QByteArray> parts = record.split(':');
    if (parts.size() == 4 && parts[0] == kScheme) {
        digest.iterations = parts[1].toInt();
        digest.salt = QByteArray::fromBase64(parts[2]);
        digest.key = QByteArray::fromBase64(parts[3]);
        if (digest.iterations > 0 && !digest.salt.isEmpty() && digest.key.size() == kDigestBytes)
            return true;
    }
    // A failed read has already set why inside ReadInstallationFile; this text covers a record
    // that was read but does not parse.
    if (why)
        *why = QStringLiteral("файл %1 испорчен").arg(m_path);
    return false;
}

bool LoginPhrase::IsUsable(QString* why) const
{
    Digest digest;
    return ReadDigest(digest, why);
}

bool LoginPhrase::Matches(const QString& typed) const
{
    Digest digest;
    // An unusable file accepts no phrase at all, an empty one included.
    if (!ReadDigest(digest, nullptr))
        return false;
    return ConstantTimeEqual(derive(typed, digest.salt, digest.iterations), digest.key);
}

QByteArray LoginPhrase::MakeRecord(const QString& phrase, int iterations)
{
    // 16 random bytes from the system generator, written as four 32-bit words straight into the
    // buffer; the cast covers the buffer exactly only while kSaltBytes is a multiple of 4.
    QByteArray salt(kSaltBytes, '\0');
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(salt.data()),
                                         reinterpret_cast<quint32*>(salt.data() + salt.size()));
    // The trailing newline is trimmed away again by ReadRecord.
    return kScheme + ':' + QByteArray::number(iterations) + ':' + salt.toBase64() + ':'
           + derive(phrase, salt, iterations).toBase64() + '\n';
}

bool LoginPhrase::WriteFile(const QString& filePath, const QString& phrase, QString& error, int iterations,
                            const char* readersGroup)
{
    const QString dir = QFileInfo(filePath).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(dir)) {
        error = QStringLiteral("Не удалось создать папку %1").arg(dir);
        return false;
    }
    // QSaveFile writes to a temporary file and renames it over the target on commit, so a reader
    // never sees half a record; a failed write shows up as a failed commit.
    QSaveFile f(filePath);
    if (!f.open(QIODevice::WriteOnly)) {
        error = f.errorString();
        return false;
    }
    f.write(MakeRecord(phrase, iterations));
    if (!f.commit()) {
        error = f.errorString();
        return false;
    }
    // Writable by the owner alone. The program checks the phrase as the user who runs it, so
    // its users must read the file: the members of the readers' group when the installation
    // has one (others cannot even read the digest), else every user.
    const QByteArray path = QFile::encodeName(filePath);
    mode_t mode = 0644;
    // getgrnam gives null for a group that does not exist, which keeps mode 0644 and the file's
    // group as created; chown with uid -1 leaves the owner unchanged and sets only the group.
    if (const group* readers = readersGroup ? ::getgrnam(readersGroup) : nullptr) {
        if (::chown(path.constData(), static_cast<uid_t>(-1), readers->gr_gid) != 0) {
            error =
                QStringLiteral("Не удалось передать файл %1 группе %2").arg(filePath, QString::fromUtf8(readersGroup));
            return false;
        }
        mode = 0640;
    }
    if (::chmod(path.constData(), mode) != 0) {
        error = QStringLiteral("Не удалось задать права файла %1").arg(filePath);
        return false;
    }
    return true;
}

} // namespace zk
