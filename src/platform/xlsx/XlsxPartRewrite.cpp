#include "platform/xlsx/XlsxPartRewrite.h"

#include <zip.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <map>

#include "platform/desktop/StagingFiles.h"
#include "platform/spreadsheet/SheetError.h"
#include "platform/xlsx/XlsxPackage.h"

namespace zk::xlsxsave {

namespace {

QByteArray ReadEntry(zip_t* za, zip_uint64_t index, const QString& part)
{
    zip_stat_t st;
    zip_stat_init(&st);
    const ZipFile zf(zip_stat_index(za, index, 0, &st) == 0 ? zip_fopen_index(za, index, 0) : nullptr);
    if (!zf || !(st.valid & ZIP_STAT_SIZE))
        SaveFailed(QStringLiteral("часть %1 не читается").arg(part));
    QByteArray bytes(static_cast<qsizetype>(st.size), Qt::Uninitialized);
    qint64 got = 0;
    while (got < bytes.size()) {
        const zip_int64_t r = zip_fread(zf.get(), bytes.data() + got, static_cast<zip_uint64_t>(bytes.size() - got));
        if (r <= 0)
            SaveFailed(QStringLiteral("часть %1 не читается").arg(part));
        got += r;
    }
    return bytes;
}

// A made part is staged in a file beside the workbook, piece by piece, so that neither it
// nor its text stands in memory whole, and libzip learns its size before it compresses it
// (a part of unknown size gets the large-archive form that some readers refuse).
void StagePart(QTemporaryFile& file, PartPieces part, const QString& name)
{
    auto failed = [&](int errnum) {
        SaveFailed(QStringLiteral("часть %1 не записывается: %2").arg(name, FileErrorText(errnum)));
    };
    if (!file.open())
        failed(errno);
    auto write = [&](const QByteArray& bytes) {
        for (qsizetype at = 0; at < bytes.size();) {
            const ssize_t n = ::write(file.handle(), bytes.constData() + at, static_cast<size_t>(bytes.size() - at));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                failed(n < 0 ? errno : ENOSPC);
            at += n;
        }
    };
    write(part.head);
    QByteArray piece;
    while (part.body(piece)) {
        write(piece);
        piece.resize(0);
    }
    write(part.tail);
}

} // namespace

void SaveFailed(const QString& why) { sheeterr::Fail(QStringLiteral("Не удалось сохранить книгу: %1").arg(why)); }

void RewriteParts(const QString& file, const std::vector<PartPatch>& patches, const std::vector<MadePart>& made)
{
    if (patches.empty() && made.empty())
        return;
    // Every edit of one part is applied to it in turn, in the order they were made.
    std::vector<QString> order;
    std::map<QString, std::vector<const PartPatch*>> byPart;
    std::map<QString, const MadePart*> madeOf;
    for (const PartPatch& p : patches) {
        if (!byPart.count(p.part)
            && std::none_of(made.begin(), made.end(), [&](const MadePart& s) { return s.part == p.part; }))
            order.push_back(p.part);
        byPart[p.part].push_back(&p);
    }
    for (const MadePart& s : made) {
        order.push_back(s.part);
        madeOf[s.part] = &s;
    }
    int err = 0;
    ZipArchive za(zip_open(QFile::encodeName(file).constData(), 0, &err));
    if (!za)
        SaveFailed(QStringLiteral("архив не открывается для правки"));
    // The new contents stay here until the archive is written: libzip reads them then.
    std::deque<QByteArray> contents;
    std::deque<QTemporaryFile> staged;
    const QString folder = QFileInfo(file).absolutePath();
    for (const QString& part : order) {
        // Part names ignore letter case, as the format asks.
        const zip_int64_t idx = zip_name_locate(za.get(), part.toUtf8().constData(), ZIP_FL_NOCASE);
        if (idx < 0)
            continue;
        const std::vector<const PartPatch*>& edits = byPart[part];
        if (std::any_of(edits.begin(), edits.end(), [](const PartPatch* p) { return !p->edit; })) {
            if (zip_delete(za.get(), static_cast<zip_uint64_t>(idx)) < 0)
                SaveFailed(QStringLiteral("часть %1 не удаляется").arg(part));
            continue;
        }
        QByteArray bytes = ReadEntry(za.get(), static_cast<zip_uint64_t>(idx), part);
        for (const PartPatch* p : edits)
            bytes = p->edit(std::move(bytes));
        ZipSource src;
        if (const auto s = madeOf.find(part); s != madeOf.end()) {
            QTemporaryFile& f = staged.emplace_back(StagingFileTemplate(folder, QStringLiteral(".part")));
            StagePart(f, s->second->open(std::move(bytes)), part);
            src.reset(zip_source_file(za.get(), QFile::encodeName(f.fileName()).constData(), 0, -1));
        } else {
            contents.push_back(std::move(bytes));
            src.reset(zip_source_buffer(za.get(), contents.back().constData(),
                                        static_cast<zip_uint64_t>(contents.back().size()), 0));
        }
        // The part goes in as a new entry of the same name, not as a replacement: libzip
        // forgets the compression level of a replaced entry whose method stays deflate and
        // compresses it at its strongest level, many times slower than the fastest.
        if (!src || zip_delete(za.get(), static_cast<zip_uint64_t>(idx)) < 0)
            SaveFailed(QStringLiteral("часть %1 не записывается").arg(part));
        const zip_int64_t added = zip_file_add(za.get(), part.toUtf8().constData(), src.get(), 0);
        if (added < 0)
            SaveFailed(QStringLiteral("часть %1 не записывается").arg(part));
        src.release(); // the archive owns it now
        zip_set_file_compression(za.get(), static_cast<zip_uint64_t>(added), ZIP_CM_DEFLATE, 1);
    }
    if (zip_close(za.get()) != 0) {
        // A failed write of the new archive says why in the user's words (a full disk, a
        // file-size limit); libzip's own faults in its words.
        const zip_error_t* e = zip_get_error(za.get());
        SaveFailed(zip_error_system_type(e) == ZIP_ET_SYS ? FileErrorText(zip_error_code_system(e))
                                                          : QString::fromUtf8(zip_strerror(za.get())));
    }
    za.release(); // closed
}

} // namespace zk::xlsxsave
