#pragma once
#include <QString>
#include <QStringView>

namespace zk {

// Writes texts one after another into a single buffer, every run of blanks collapsed to one
// blank and no blank at the start or the end: the same text as CollapseSpaces of the
// concatenation, built with one allocation. Only the blank (U+0020) counts.
class BlankCollapser {
public:
    // `capacity` must be at least the total length of everything appended.
    explicit BlankCollapser(qsizetype capacity) : m_out(capacity, Qt::Uninitialized), m_data(m_out.data()) {}

    void append(QStringView s)
    {
        for (QChar c : s)
            append(c);
    }

    void append(QChar c)
    {
        if (c == u' ') {
            m_blankPending = m_size > 0;
            return;
        }
        if (m_blankPending) {
            m_data[m_size++] = u' ';
            m_blankPending = false;
        }
        m_data[m_size++] = c;
    }

    // Forgets the blanks appended since the last other character, as when the part just
    // written was trimmed at its end.
    void dropPendingBlank() { m_blankPending = false; }

    // How many characters are written so far (a pending blank is not yet written).
    qsizetype size() const { return m_size; }

    QString take()
    {
        m_out.truncate(m_size);
        return std::move(m_out);
    }

private:
    QString m_out;
    QChar* m_data;
    qsizetype m_size = 0;
    bool m_blankPending = false;
};

} // namespace zk
