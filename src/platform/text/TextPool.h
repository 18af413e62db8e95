#pragma once
#include <QSet>
#include <QString>

namespace zk {

// Equal texts kept once. A design repeats the same names and values (attribute names, a
// title shared by thousands of components) in every component; a reader that passes its
// texts through one pool leaves them all sharing one copy, which any later change of one
// of them detaches as usual.
class TextPool {
public:
    QString Shared(const QString& text)
    {
        if (text.isEmpty())
            return text;
        if (const auto it = m_texts.constFind(text); it != m_texts.cend())
            return *it;
        m_texts.insert(text);
        return text;
    }

private:
    QSet<QString> m_texts;
};

} // namespace zk
