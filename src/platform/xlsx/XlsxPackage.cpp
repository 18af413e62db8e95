#include "platform/xlsx/XlsxPackage.h"

#include <zip.h>

#include <QFile>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "platform/spreadsheet/SheetError.h"
#include "platform/xlsx/XmlWellFormed.h"

namespace zk {

namespace {

[[noreturn]] void Damaged(const QString& why)
{
    sheeterr::Fail(QStringLiteral("Файл книги повреждён или не является книгой .xlsx: %1").arg(why));
}

QString NormalName(QString name)
{
    name.replace(u'\\', u'/');
    while (name.startsWith(u'/'))
        name.remove(0, 1);
    return name.toLower();
}

} // namespace

void ZipRelease::operator()(zip* archive) const { zip_discard(archive); }
void ZipRelease::operator()(zip_file* file) const { zip_fclose(file); }
void ZipRelease::operator()(zip_source* src) const { zip_source_free(src); }

namespace {

// What libzip's refusal means for the user, in the words of the rest of the messages;
// libzip's own words are English and name its internals ("No such file" for a size that
// promises a record the archive lacks).
QString ZipFault(int code)
{
    switch (code) {
    case ZIP_ER_NOZIP:
        return QStringLiteral("это не архив zip");
    case ZIP_ER_INCONS:
        return QStringLiteral("каталог архива zip противоречит его содержимому");
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_EOF:
        return QStringLiteral("архив zip обрывается");
    case ZIP_ER_MEMORY:
        return QStringLiteral("не хватает памяти для архива zip");
    case ZIP_ER_CRC:
        return QStringLiteral("контрольная сумма не совпадает");
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
        return QStringLiteral("сжатые данные повреждены");
    case ZIP_ER_COMPNOTSUPP:
        return QStringLiteral("неизвестный способ сжатия");
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return QStringLiteral("данные зашифрованы");
    case ZIP_ER_MULTIDISK:
        return QStringLiteral("архив zip разбит на тома");
    default:
        return QStringLiteral("архив zip повреждён (ошибка zip %1)").arg(code);
    }
}

QString ArchiveFault(zip_error_t* err) { return ZipFault(zip_error_code_zip(err)); }

// An encrypted workbook is not a zip package at all but an OLE compound file holding
// the encrypted package; so is a workbook of the old binary format.
void RefuseCompoundFile(const QByteArray& bytes)
{
    static const QByteArray kOleMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (!bytes.startsWith(kOleMagic))
        return;
    static const QByteArray kEncryptedPackage = [] {
        QByteArray utf16;
        for (const char ch : QByteArrayView("EncryptedPackage"))
            utf16 += QByteArray(1, ch) + QByteArray(1, '\0');
        return utf16;
    }();
    if (bytes.contains(kEncryptedPackage))
        sheeterr::Fail(QStringLiteral("Книга зашифрована (защищена паролем) и не может быть открыта. "
                                      "Снимите пароль в программе, где она создана, и откройте её снова."));
    Damaged(QStringLiteral("это файл OLE (например, книга старого формата .xls), а не книга .xlsx"));
}

} // namespace

XlsxPackage XlsxPackage::OpenFile(const QString& path, const XlsxLimits& limits)
{
    // The whole file is read first: a package is parsed as a unit, and reading it from
    // memory keeps one code path for files and buffers.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        sheeterr::Fail(QStringLiteral("Не удаётся открыть файл \"%1\": %2").arg(path, f.errorString()));
    if (f.size() > limits.maxTotalSize)
        Damaged(QStringLiteral("файл слишком велик"));
    return OpenMemory(f.readAll(), limits);
}

XlsxPackage XlsxPackage::OpenMemory(QByteArray bytes, const XlsxLimits& limits)
{
    XlsxPackage p(limits);
    p.m_bytes = std::move(bytes);
    if (p.m_bytes.isEmpty())
        Damaged(QStringLiteral("файл пуст"));
    RefuseCompoundFile(p.m_bytes);
    zip_error_t err;
    zip_error_init(&err);
    const std::unique_ptr<zip_error_t, void (*)(zip_error_t*)> errGuard(&err, zip_error_fini);
    ZipSource src(
        zip_source_buffer_create(p.m_bytes.constData(), static_cast<zip_uint64_t>(p.m_bytes.size()), 0, &err));
    if (!src)
        Damaged(QStringLiteral("архив не читается"));
    // No ZIP_CHECKCONS: it refuses archives that every other reader takes (LibreOffice's
    // among them). What matters is checked here instead: the directory against the
    // limits when indexing, and every entry's size and checksum when it is read.
    p.m_zip.reset(zip_open_from_source(src.get(), ZIP_RDONLY, &err));
    if (!p.m_zip)
        Damaged(ArchiveFault(&err));
    src.release(); // the archive owns its source now
    p.Index();
    return p;
}

XlsxPackage::~XlsxPackage() = default;

void XlsxPackage::Index()
{
    const zip_int64_t n = zip_get_num_entries(m_zip.get(), 0);
    if (n < 0 || n > m_limits.maxEntries)
        Damaged(QStringLiteral("слишком много частей в архиве (%1)").arg(n));
    qint64 total = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(m_zip.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0)
            Damaged(QStringLiteral("каталог архива не читается"));
        if (!(st.valid & ZIP_STAT_NAME) || !st.name)
            continue;
        const QString name = NormalName(QString::fromUtf8(st.name));
        if (name.isEmpty() || name.endsWith(u'/'))
            continue;
        if (st.valid & ZIP_STAT_SIZE) {
            if (st.size > static_cast<zip_uint64_t>(m_limits.maxEntrySize))
                Damaged(QStringLiteral("часть \"%1\" слишком велика").arg(name));
            total += static_cast<qint64>(st.size);
            if (total > m_limits.maxTotalSize)
                Damaged(QStringLiteral("распакованный архив слишком велик"));
            if ((st.valid & ZIP_STAT_COMP_SIZE) && static_cast<qint64>(st.size) > m_limits.ratioFloor
                && static_cast<double>(st.size)
                       > m_limits.maxRatio * static_cast<double>(std::max<zip_uint64_t>(st.comp_size, 1)))
                Damaged(QStringLiteral("часть \"%1\" сжата подозрительно сильно").arg(name));
        }
        // Part names are unique ignoring case; two entries of one name leave it open
        // which of them is the part, so the package is refused.
        if (m_names.contains(name))
            Damaged(QStringLiteral("в архиве две части с именем \"%1\"").arg(name));
        m_names.insert(name, i);
    }
}

int XlsxPackage::EntryCount() const { return static_cast<int>(m_names.size()); }

bool XlsxPackage::Contains(const QString& partName) const { return m_names.contains(NormalName(partName)); }

XlsxPackage::Entry XlsxPackage::OpenEntry(const QString& name, qint64 index) const
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_zip.get(), static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        Damaged(QStringLiteral("часть \"%1\" не читается").arg(name));
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
        Damaged(QStringLiteral("часть \"%1\" зашифрована").arg(name));
    ZipFile zf(zip_fopen_index(m_zip.get(), static_cast<zip_uint64_t>(index), 0));
    if (!zf)
        Damaged(QStringLiteral("часть \"%1\" не открывается: %2")
                    .arg(name, ZipFault(zip_error_code_zip(zip_get_error(m_zip.get())))));
    return {std::move(zf), static_cast<qint64>(st.size)};
}

namespace {

// One read of an entry; a failure (a checksum that does not match among them: libzip
// reports it on the read that meets the end of the data) refuses the package.
qint64 ReadSome(zip_file_t* zf, char* to, qint64 size, const QString& name)
{
    const zip_int64_t r = zip_fread(zf, to, static_cast<zip_uint64_t>(size));
    if (r < 0)
        Damaged(QStringLiteral("часть \"%1\" не распаковывается: %2")
                    .arg(name, ZipFault(zip_error_code_zip(zip_file_get_error(zf)))));
    return r;
}

} // namespace

std::function<QByteArray()> XlsxPackage::Stream(const QString& partName) const
{
    const QString name = NormalName(partName);
    const auto it = m_names.constFind(name);
    if (it == m_names.constEnd())
        Damaged(QStringLiteral("нет части \"%1\"").arg(name));
    auto state = std::make_shared<Entry>(OpenEntry(name, *it));
    return [state, name]() -> QByteArray {
        if (!state->file)
            return {};
        constexpr qint64 kPiece = 256 * 1024;
        QByteArray out(static_cast<qsizetype>(std::min(kPiece, std::max<qint64>(state->left, 1))), Qt::Uninitialized);
        const qint64 r = ReadSome(state->file.get(), out.data(), out.size(), name);
        // Never more than the directory declared, whatever the stream holds.
        if (r > state->left)
            Damaged(QStringLiteral("размер части \"%1\" не совпадает с каталогом").arg(name));
        state->left -= r;
        if (r == 0) {
            state->file.reset();
            if (state->left != 0)
                Damaged(QStringLiteral("размер части \"%1\" не совпадает с каталогом").arg(name));
            return {};
        }
        out.truncate(r);
        return out;
    };
}

QByteArray XlsxPackage::Read(const QString& partName, bool optional) const
{
    const QString name = NormalName(partName);
    const auto it = m_names.constFind(name);
    if (it == m_names.constEnd()) {
        if (optional)
            return {};
        Damaged(QStringLiteral("нет части \"%1\"").arg(name));
    }
    Entry e = OpenEntry(name, *it);
    const qint64 declared = e.left;
    // Never more than the directory declared (already checked against the limits): a
    // stream that inflates past it is refused, whatever the directory claims.
    QByteArray out;
    out.resize(declared);
    qint64 got = 0;
    while (got < declared) {
        const qint64 r = ReadSome(e.file.get(), out.data() + got, declared - got, name);
        if (r == 0)
            break;
        got += r;
    }
    // The read after the last byte is where the checksum is compared.
    char probe;
    if (got != declared || ReadSome(e.file.get(), &probe, 1, name) > 0)
        Damaged(QStringLiteral("размер части \"%1\" не совпадает с каталогом").arg(name));
    return out;
}

namespace {

// Inflates a part on a thread of its own while this one parses it: the two take about as
// long, so the check costs little more than the inflating alone.
void parseWhileInflating(const std::function<QByteArray()>& next, XmlWellFormed& parse)
{
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<QByteArray> pieces;
    bool done = false;
    std::exception_ptr error;
    std::thread inflater([&] {
        try {
            for (QByteArray piece = next(); !piece.isEmpty(); piece = next()) {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return pieces.size() < 4; });
                pieces.push_back(std::move(piece));
                changed.notify_all();
            }
        } catch (...) {
            const std::lock_guard lock(mutex);
            error = std::current_exception();
        }
        const std::lock_guard lock(mutex);
        done = true;
        changed.notify_all();
    });
    for (;;) {
        QByteArray piece;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return !pieces.empty() || done; });
            if (pieces.empty())
                break;
            piece = std::move(pieces.front());
            pieces.pop_front();
            changed.notify_all();
        }
        parse.Feed(piece);
    }
    inflater.join();
    if (error)
        std::rethrow_exception(error);
}

} // namespace

void XlsxPackage::CheckWhole(const std::function<PartPromise(const QString& partName)>& promiseOf) const
{
    for (auto it = m_names.constBegin(); it != m_names.constEnd(); ++it) {
        const QString& name = it.key();
        const auto next = Stream(name);
        if (!name.endsWith(QStringLiteral(".xml")) && !name.endsWith(QStringLiteral(".rels"))) {
            while (!next().isEmpty()) {}
            continue;
        }
        const PartPromise promise = promiseOf ? promiseOf(name) : PartPromise{};
        std::vector<QByteArray> counted;
        for (const auto& [element, count] : promise.counts)
            counted.push_back(element);
        XmlWellFormed parse(counted);
        parseWhileInflating(next, parse);
        if (const QString fault = parse.Finish(); !fault.isEmpty())
            Damaged(QStringLiteral("часть \"%1\" не является правильным XML: %2").arg(name, fault));
        if (!promise.root.isEmpty() && parse.Root() != promise.root)
            Damaged(QStringLiteral("в части \"%1\" нет элемента %2").arg(name, QString::fromUtf8(promise.root)));
        for (size_t i = 0; i < promise.counts.size(); ++i)
            if (parse.Count(i) != promise.counts[i].second)
                Damaged(QStringLiteral("в части \"%1\" элементов %2 %3, а не %4")
                            .arg(name, QString::fromUtf8(promise.counts[i].first))
                            .arg(parse.Count(i))
                            .arg(promise.counts[i].second));
    }
}

QString XlsxPackage::ResolveTarget(const QString& sourcePart, const QString& target)
{
    QString t = target;
    t.replace(u'\\', u'/');
    const int hash = t.indexOf(u'#');
    if (hash >= 0)
        t.truncate(hash);
    QStringList parts;
    if (!t.startsWith(u'/')) {
        parts = NormalName(sourcePart).split(u'/');
        parts.removeLast(); // the source part's own file name
    }
    for (const QString& seg : t.split(u'/', Qt::SkipEmptyParts)) {
        if (seg == u".")
            continue;
        if (seg == u"..") {
            if (parts.isEmpty())
                return {};
            parts.removeLast();
            continue;
        }
        parts.append(seg);
    }
    return parts.join(u'/');
}

QString XlsxPackage::RelsPartOf(const QString& partName)
{
    const QString n = NormalName(partName);
    const int slash = n.lastIndexOf(u'/');
    return n.left(slash + 1) + QStringLiteral("_rels/") + n.mid(slash + 1) + QStringLiteral(".rels");
}

} // namespace zk
