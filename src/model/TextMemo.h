#pragma once
#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <unordered_map>
#include <utility>

namespace zk {

// A bounded memo of a pure text function. It is looked up by a view, so reading a result
// that is already there allocates nothing; when it is full it starts again empty. Callers
// keep one per thread (thread_local), so nothing is shared between threads.
class TextMemo {
public:
    explicit TextMemo(std::size_t capacity = 8192) : m_capacity(capacity) {}

    // The stored result for `key`, computing and storing it with compute(key) first when
    // there is none. The result is returned by value, so a later clear cannot touch it.
    template <typename Compute>
    QString get(QStringView key, Compute&& compute)
    {
        if (const auto it = m_map.find(key); it != m_map.end())
            return it->second;
        QString result = compute(key);
        if (m_map.size() >= m_capacity)
            m_map.clear();
        m_map.emplace(key.toString(), result);
        return result;
    }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(QStringView s) const noexcept { return qHash(s); }
    };
    struct Equal {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
    };

    std::unordered_map<QString, QString, Hash, Equal> m_map;
    std::size_t m_capacity;
};

} // namespace zk
