#pragma once
#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>

namespace zk {

// The 32-bit signed number ("Long") of the DBX interface: statuses, coordinates, codes.
using DbxLong = std::int32_t;

// The two generations of the DBX interface, told apart by the version code.
constexpr DbxLong DBX_VERSION_16000 = 16000; // P-CAD 2001, 2002
constexpr DbxLong DBX_VERSION_18000 = 18000; // P-CAD 2004, 2006

// Widths of the text fields of the records.
constexpr int DBX_NAME_WIDTH = 100;  // names, designators, paths
constexpr int DBX_VALUE_WIDTH = 256; // attribute values

// --- Fixed-width single-byte text fields (Windows-1251) ---------------------------------

// Writes `text` into a field of `width` bytes: the text, one NUL, then blanks up to the
// width; a text that does not fit is cut to the width (the NUL is then lost).
void WriteFixedString(char* field, int width, const QString& text);
// The raw bytes of a field up to its first NUL (the whole field when it holds none).
QByteArray FixedFieldBytes(const char* field, int width);
// Reads a field: cut at the first NUL, trailing blanks removed (leading blanks and other
// white space stay), decoded from Windows-1251.
QString TrimFixedString(const char* field, int width);
QString TrimFixedString(const QByteArray& field);
// What a field written with `text` reads back as (TrimFixedString): the text without its
// trailing blanks. Whoever checks a read-back compares with this, not with what it wrote.
QString FieldTextAsRead(const QString& text);
// Where the first character stands that a field ends at: the NUL, which the field keeps as
// its end, so that what follows it is never read back (the code page's other control
// characters come back as written); -1 when the text holds none.
qsizetype FirstCharacterAFieldEndsAt(QStringView text);

DbxLong ReadDbxLong(const char* at);
void WriteDbxLong(char* at, DbxLong value);

// --- Records ------------------------------------------------------------------------------
// Each record is the byte image handed to the library, at the size the interface fixes.
// Only the members the program uses have accessors; every other byte is the library's
// (zero when the program creates the record).

template <int N>
struct DbxRecord {
    static constexpr int kSize = N;
    std::array<char, N> bytes{};
    char* data() { return bytes.data(); }
    const char* data() const { return bytes.data(); }
    void Clear() { bytes.fill(0); }
};

// The design-link context, filled by TOpenDesign and passed back unchanged.
struct DbxContext : DbxRecord<28> {};

struct TDesign : DbxRecord<856> {
    static constexpr int kPath = 0;
    QString designFilePath() const { return TrimFixedString(data() + kPath, DBX_NAME_WIDTH); }
    void set_designFilePath(const QString& path) { WriteFixedString(data() + kPath, DBX_NAME_WIDTH, path); }
};

struct TComponent : DbxRecord<932> {
    static constexpr int kRefDes = 4;
    QString refDes() const { return TrimFixedString(data() + kRefDes, DBX_NAME_WIDTH); }
    void set_refDes(const QString& refDes) { WriteFixedString(data() + kRefDes, DBX_NAME_WIDTH, refDes); }
};

struct TAttribute : DbxRecord<1212> {
    static constexpr int kName = 4;
    static constexpr int kValue = 104;
    static constexpr int kAddLong = 1204; // set to 0 before a component attribute is added
    QString name() const { return TrimFixedString(data() + kName, DBX_NAME_WIDTH); }
    void set_name(const QString& name) { WriteFixedString(data() + kName, DBX_NAME_WIDTH, name); }
    QString value() const { return TrimFixedString(data() + kValue, DBX_VALUE_WIDTH); }
    void set_value(const QString& value) { WriteFixedString(data() + kValue, DBX_VALUE_WIDTH, value); }
    DbxLong addLong() const { return ReadDbxLong(data() + kAddLong); }
    void set_addLong(DbxLong v) { WriteDbxLong(data() + kAddLong, v); }
};

struct TSymbol : DbxRecord<456> {
    static constexpr int kRefDes = 104;
    static constexpr int kX = 216;
    static constexpr int kY = 220;
    // The designator text of the symbol; may carry a part suffix after ":" or ".".
    QString refDes() const { return TrimFixedString(data() + kRefDes, DBX_NAME_WIDTH); }
    void set_refDes(const QString& text) { WriteFixedString(data() + kRefDes, DBX_NAME_WIDTH, text); }
    DbxLong x() const { return ReadDbxLong(data() + kX); }
    DbxLong y() const { return ReadDbxLong(data() + kY); }
    void set_x(DbxLong v) { WriteDbxLong(data() + kX, v); }
    void set_y(DbxLong v) { WriteDbxLong(data() + kY, v); }
};

// The selected-item record: one member per item kind, laid end to end. The layout depends
// on the version code; the 18000 layout has 400 more bytes inserted at 5704, which moves
// the symbol member.
class TItem {
public:
    static constexpr int kComponentOffset = 1620;
    static constexpr int kSize16000 = 10060;
    static constexpr int kSize18000 = 10460;
    static constexpr int kSymbolOffset16000 = 8188;
    static constexpr int kSymbolOffset18000 = 8588;

    // A zeroed record of the layout of `versionCode` (16000 or 18000; any other code gets
    // the 18000 layout).
    explicit TItem(DbxLong versionCode);

    DbxLong versionCode() const { return m_version; }
    int size() const { return int(m_bytes.size()); }
    char* data() { return m_bytes.data(); }
    const char* data() const { return m_bytes.data(); }
    int symbolOffset() const;

    TComponent component() const;
    TSymbol symbol() const;
    void set_component(const TComponent& c);
    void set_symbol(const TSymbol& s);

private:
    DbxLong m_version;
    QByteArray m_bytes;
};

} // namespace zk
