#include "platform/dbx/DbxRecords.h"

#include "platform/text/Cp1251.h"
#include "platform/text/TextRules.h"

#include <algorithm>
#include <cstring>

namespace zk {

void WriteFixedString(char* field, int width, const QString& text)
{
    const QByteArray bytes = EncodeCp1251(text);
    const int n = int(std::min<qsizetype>(bytes.size(), width));
    std::memcpy(field, bytes.constData(), size_t(n));
    if (n < width) {
        field[n] = '\0';
        std::memset(field + n + 1, ' ', size_t(width - n - 1));
    }
}

QByteArray FixedFieldBytes(const char* field, int width)
{
    const void* nul = std::memchr(field, '\0', size_t(width));
    const int n = nul ? int(static_cast<const char*>(nul) - field) : width;
    return QByteArray(field, n);
}

QString TrimFixedString(const QByteArray& field) { return TrimFixedString(field.constData(), int(field.size())); }

QString TrimFixedString(const char* field, int width)
{
    return FieldTextAsRead(DecodeCp1251(FixedFieldBytes(field, width)));
}

QString FieldTextAsRead(const QString& text) { return RTrimBlanks(text); }

qsizetype FirstCharacterAFieldEndsAt(QStringView text) { return text.indexOf(QChar(u'\0')); }

DbxLong ReadDbxLong(const char* at)
{
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    return DbxLong(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16
                   | std::uint32_t(b[3]) << 24);
}

void WriteDbxLong(char* at, DbxLong value)
{
    const auto u = std::uint32_t(value);
    for (int i = 0; i < 4; ++i)
        at[i] = char((u >> (8 * i)) & 0xFF);
}

TItem::TItem(DbxLong versionCode)
    : m_version(versionCode), m_bytes(versionCode == DBX_VERSION_16000 ? kSize16000 : kSize18000, '\0')
{
}

int TItem::symbolOffset() const { return m_version == DBX_VERSION_16000 ? kSymbolOffset16000 : kSymbolOffset18000; }

TComponent TItem::component() const
{
    TComponent c;
    std::memcpy(c.data(), data() + kComponentOffset, TComponent::kSize);
    return c;
}

TSymbol TItem::symbol() const
{
    TSymbol s;
    std::memcpy(s.data(), data() + symbolOffset(), TSymbol::kSize);
    return s;
}

void TItem::set_component(const TComponent& c) { std::memcpy(data() + kComponentOffset, c.data(), TComponent::kSize); }

void TItem::set_symbol(const TSymbol& s) { std::memcpy(data() + symbolOffset(), s.data(), TSymbol::kSize); }

} // namespace zk
