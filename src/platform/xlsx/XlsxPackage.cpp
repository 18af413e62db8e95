#include "platform/xlsx/XlsxPackage.h"

#include <zip.h>

#include <QFile>
#include <QStringList>

#include "platform/spreadsheet/SheetError.h"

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
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src =
        zip_source_buffer_create(p.m_bytes.constData(), static_cast<zip_uint64_t>(p.m_bytes.size()), 0, &err);
    if (!src) {
        zip_error_fini(&err);
        Damaged(QStringLiteral("архив не читается"));
    }
    p.m_zip = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!p.m_zip) {
        const QString why = QString::fromUtf8(zip_error_strerror(&err));
        zip_source_free(src);
        zip_error_fini(&err);
        Damaged(QStringLiteral("архив zip не читается (%1)").arg(why));
    }
    zip_error_fini(&err);
    p.Index();
    return p;
}

XlsxPackage::XlsxPackage(XlsxPackage&& other) noexcept
    : m_limits(other.m_limits), m_bytes(std::move(other.m_bytes)), m_zip(other.m_zip), m_names(std::move(other.m_names))
{
    other.m_zip = nullptr;
}

XlsxPackage::~XlsxPackage()
{
    if (m_zip)
        zip_discard(m_zip);
}

void XlsxPackage::Index()
{
    const zip_int64_t n = zip_get_num_entries(m_zip, 0);
    if (n < 0 || n > m_limits.maxEntries)
        Damaged(QStringLiteral("слишком много частей в архиве (%1)").arg(n));
    qint64 total = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(m_zip, static_cast<zip_uint64_t>(i), 0, &st) != 0)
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
        if (!m_names.contains(name))
            m_names.insert(name, i);
    }
}

int XlsxPackage::EntryCount() const { return static_cast<int>(m_names.size()); }

bool XlsxPackage::Contains(const QString& partName) const { return m_names.contains(NormalName(partName)); }

std::function<QByteArray()> XlsxPackage::Stream(const QString& partName) const
{
    const QString name = NormalName(partName);
    const auto it = m_names.constFind(name);
    if (it == m_names.constEnd())
        Damaged(QStringLiteral("нет части \"%1\"").arg(name));
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_zip, static_cast<zip_uint64_t>(*it), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        Damaged(QStringLiteral("часть \"%1\" не читается").arg(name));
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
        Damaged(QStringLiteral("часть \"%1\" зашифрована").arg(name));
    zip_file_t* zf = zip_fopen_index(m_zip, static_cast<zip_uint64_t>(*it), 0);
    if (!zf)
        Damaged(QStringLiteral("часть \"%1\" не открывается (%2)").arg(name, QString::fromUtf8(zip_strerror(m_zip))));
    struct State {
        std::shared_ptr<zip_file_t> file;
        qint64 left;
        bool done = false;
    };
    auto state = std::make_shared<State>(
        State{std::shared_ptr<zip_file_t>(zf, [](zip_file_t* f) { zip_fclose(f); }), static_cast<qint64>(st.size)});
    return [state, name]() -> QByteArray {
        if (state->done)
            return {};
        constexpr qint64 kPiece = 256 * 1024;
        QByteArray out(static_cast<qsizetype>(std::min(kPiece, std::max<qint64>(state->left, 1))), Qt::Uninitialized);
        const zip_int64_t r = zip_fread(state->file.get(), out.data(), static_cast<zip_uint64_t>(out.size()));
        if (r < 0)
            Damaged(QStringLiteral("часть \"%1\" не распаковывается (%2)")
                        .arg(name, QString::fromUtf8(zip_file_strerror(state->file.get()))));
        // Never more than the directory declared, whatever the stream holds.
        if (r > state->left)
            Damaged(QStringLiteral("размер части \"%1\" не совпадает с каталогом").arg(name));
        state->left -= r;
        if (r == 0) {
            state->done = true;
            if (state->left != 0)
                Damaged(QStringLiteral("размер части \"%1\" не совпадает с каталогом").arg(name));
            state->file.reset();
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
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_zip, static_cast<zip_uint64_t>(*it), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        Damaged(QStringLiteral("часть \"%1\" не читается").arg(name));
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
        Damaged(QStringLiteral("часть \"%1\" зашифрована").arg(name));
    const qint64 declared = static_cast<qint64>(st.size);
    zip_file_t* zf = zip_fopen_index(m_zip, static_cast<zip_uint64_t>(*it), 0);
    if (!zf)
        Damaged(QStringLiteral("часть \"%1\" не открывается (%2)").arg(name, QString::fromUtf8(zip_strerror(m_zip))));
    // Never more than the directory declared (already checked against the limits): a
    // stream that inflates past it is refused, whatever the directory claims.
    QByteArray out;
    out.resize(declared);
    qint64 got = 0;
    bool overrun = false;
    while (got < declared) {
        const zip_int64_t r = zip_fread(zf, out.data() + got, static_cast<zip_uint64_t>(declared - got));
        if (r < 0) {
            const QString why = QString::fromUtf8(zip_file_strerror(zf));
            zip_fclose(zf);
            Damaged(QStringLiteral("часть \"%1\" не распаковывается (%2)").arg(name, why));
        }
        if (r == 0)
            break;
        got += r;
    }
    if (got == declared) {
        char probe;
        overrun = zip_fread(zf, &probe, 1) > 0;
    }
    zip_fclose(zf);
    if (got != declared || overrun)
        Damaged(QStringLiteral("размер части \"%1\" не совпадает с каталогом").arg(name));
    return out;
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
