#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

struct zip;
struct zip_file;
struct zip_source;

namespace zk {

// Owning handles of libzip objects: each is released however the scope is left.
struct ZipRelease {
    void operator()(zip* archive) const;    // discards (never writes)
    void operator()(zip_file* file) const;  // closes
    void operator()(zip_source* src) const; // frees
};
using ZipArchive = std::unique_ptr<zip, ZipRelease>;
using ZipFile = std::unique_ptr<zip_file, ZipRelease>;
using ZipSource = std::unique_ptr<zip_source, ZipRelease>;

// Bounds on what a package may hold before any of it is inflated. A workbook of a few
// hundred thousand cells stays far inside them; a zip bomb or a crafted directory does not.
struct XlsxLimits {
    int maxEntries = 10000;
    qint64 maxEntrySize = 256LL << 20;  // uncompressed bytes of one entry
    qint64 maxTotalSize = 1024LL << 20; // uncompressed bytes of all entries together
    double maxRatio = 200;              // uncompressed / compressed, for entries ...
    qint64 ratioFloor = 1LL << 20;      // ... larger than this (small XML compresses well)
    int maxRows = 1048576;              // cell coordinates inside the sheet's limits
    int maxCols = 16384;
    int maxSharedStrings = 2000000;
    int maxStyles = 65000; // cell formats of the styles part
    int maxSheets = 255;
};

// An .xlsx (zip) package opened for reading, from a file or from memory. Entry names are
// only ever looked up in the archive's directory (ignoring letter case, as the format
// asks); nothing taken from the archive is used as a path on disk. Every failure throws
// SheetError 1004 with a description that names the cause.
class XlsxPackage {
public:
    static XlsxPackage OpenFile(const QString& path, const XlsxLimits& limits = {});
    static XlsxPackage OpenMemory(QByteArray bytes, const XlsxLimits& limits = {});
    XlsxPackage(XlsxPackage&& other) noexcept = default;
    XlsxPackage& operator=(XlsxPackage&&) = delete;
    XlsxPackage(const XlsxPackage&) = delete;
    ~XlsxPackage();

    // What an XML part must hold: its root element, and how many elements of some names.
    struct PartPromise {
        QByteArray root; // "": any
        std::vector<std::pair<QByteArray, qint64>> counts;
    };
    // Inflates every entry (sizes and checksums checked) and parses each XML part whole:
    // a part cut short or not well-formed anywhere, or not holding what `promiseOf` says
    // it must, fails with the part's name.
    void CheckWhole(const std::function<PartPromise(const QString& partName)>& promiseOf = {}) const;

    const XlsxLimits& Limits() const { return m_limits; }
    int EntryCount() const;
    bool Contains(const QString& partName) const;
    // The whole entry, inflated. A missing entry fails unless optional (then: null).
    QByteArray Read(const QString& partName, bool optional = false) const;

    // The entry in pieces, for parsing while it inflates: each call gives the next
    // piece, an empty array at the end. The same checks as Read apply. Only one thread
    // may use the package (and its streams) at a time.
    std::function<QByteArray()> Stream(const QString& partName) const;

    // Resolves a relationship target against the folder of its source part, purely as
    // text: "../media/image1.png" from "xl/drawings/drawing1.xml" is "xl/media/image1.png".
    // A target that climbs above the package root resolves to "" (no such part).
    static QString ResolveTarget(const QString& sourcePart, const QString& target);
    // "xl/worksheets/sheet1.xml" -> "xl/worksheets/_rels/sheet1.xml.rels".
    static QString RelsPartOf(const QString& partName);

private:
    XlsxPackage(const XlsxLimits& limits) : m_limits(limits) {}
    void Index();
    struct Entry {
        ZipFile file;
        qint64 left = 0; // bytes still to come, as the directory declares
    };
    Entry OpenEntry(const QString& name, qint64 index) const;

    XlsxLimits m_limits;
    QByteArray m_bytes; // backing store of an archive opened from memory
    ZipArchive m_zip;
    QHash<QString, qint64> m_names; // normalised lower-case name -> entry index
};

} // namespace zk
