#pragma once
#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace zk {

// A bounded memo of a pure text function. It is looked up by a view, so reading a result
// that is already there allocates nothing; when it is full it starts again empty. Callers
// keep one per thread (thread_local), so nothing is shared between threads.
//
// The table is open-addressed with each entry's hash stored beside its key and result: a
// lookup reads one slot and compares key texts only when the hashes agree. It starts small
// and doubles up to twice the capacity, so a memo that is hardly used stays small.
class TextMemo {
public:
    explicit TextMemo(std::size_t capacity = 8192) : m_capacity(capacity < 1 ? 1 : capacity) {}
    TextMemo(const TextMemo&) = delete;
    TextMemo& operator=(const TextMemo&) = delete;

    // The stored result for `key`, computing and storing it with compute(key) first when
    // there is none. The result is returned by value, so a later clear cannot touch it.
    template <typename Compute>
    QString get(QStringView key, Compute&& compute)
    {
        const std::uint64_t h = hashOf(key);
        if (m_slots) {
            for (std::size_t i = h & m_mask;; i = (i + 1) & m_mask) {
                const Slot& s = m_slots[i];
                if (s.hash == 0)
                    break;
                if (s.hash == h && s.key.size() == key.size()
                    && (key.isEmpty()
                        || std::memcmp(s.key.constData(), key.data(), static_cast<std::size_t>(key.size()) * 2) == 0))
                    return s.value;
            }
        }
        QString result = compute(key);
        insert(h, key, result);
        return result;
    }

private:
    struct Slot {
        std::uint64_t hash = 0; // 0: free
        QString key;
        QString value;
    };

    // A fast hash of the UTF-16 code units, four at a time; never 0 (0 marks a free slot).
    static std::uint64_t hashOf(QStringView s) noexcept
    {
        const char16_t* p = s.utf16();
        std::size_t n = static_cast<std::size_t>(s.size());
        std::uint64_t h = 0x9E3779B97F4A7C15ull ^ (n * 0xFF51AFD7ED558CCDull);
        for (; n >= 4; n -= 4, p += 4) {
            std::uint64_t w;
            std::memcpy(&w, p, sizeof w);
            h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
            h ^= h >> 31;
        }
        std::uint64_t w = 0;
        if (n)
            std::memcpy(&w, p, n * sizeof(char16_t));
        h = (h ^ w) * 0x94D049BB133111EBull;
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 32;
        return h | 1;
    }

    void insert(std::uint64_t h, QStringView key, const QString& value)
    {
        if (m_size >= m_capacity)
            clear();
        // keep the table at most half full
        if (!m_slots || (m_size + 1) * 2 > m_mask + 1)
            grow();
        std::size_t i = h & m_mask;
        while (m_slots[i].hash != 0)
            i = (i + 1) & m_mask;
        m_slots[i].hash = h;
        m_slots[i].key = key.toString();
        m_slots[i].value = value;
        ++m_size;
    }

    void clear()
    {
        for (std::size_t i = 0; i <= m_mask && m_slots; ++i)
            m_slots[i] = Slot();
        m_size = 0;
    }

    void grow()
    {
        const std::size_t oldCount = m_slots ? m_mask + 1 : 0;
        const std::size_t count = oldCount ? oldCount * 2 : 64;
        auto table = std::make_unique<Slot[]>(count);
        const std::size_t mask = count - 1;
        for (std::size_t j = 0; j < oldCount; ++j) {
            Slot& old = m_slots[j];
            if (old.hash == 0)
                continue;
            std::size_t i = old.hash & mask;
            while (table[i].hash != 0)
                i = (i + 1) & mask;
            table[i] = std::move(old);
        }
        m_slots = std::move(table);
        m_mask = mask;
    }

    std::unique_ptr<Slot[]> m_slots;
    std::size_t m_mask = 0;
    std::size_t m_size = 0;
    std::size_t m_capacity;
};

} // namespace zk
