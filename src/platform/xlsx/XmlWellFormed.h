#pragma once
#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

namespace zk {

// Whether an XML part is well-formed, read in the pieces it inflates in, so that a part of
// any size is checked whole without standing in memory: one root element, every tag
// closed in order, attributes quoted and not repeated, only the predefined and character
// references, no DOCTYPE, UTF-8 holding only characters XML allows. It counts the
// elements of the names it is given, for checks of what a part must hold.
class XmlWellFormed {
public:
    explicit XmlWellFormed(std::vector<QByteArray> counted = {});
    void Feed(QByteArrayView piece);
    // At the end of the part: "" when it is well-formed, otherwise what is wrong.
    QString Finish();
    const QByteArray& Root() const { return m_root; }
    // How many elements of the i-th counted name the part holds.
    qint64 Count(size_t i) const { return m_counts[i]; }

private:
    // Reads whole constructs from `p`; returns where the first incomplete one starts.
    const char* Parse(const char* p, const char* end);
    const char* Tag(const char* p, const char* end);
    const char* Special(const char* p, const char* end);
    enum CharsOf { Text, Attribute, Raw }; // Raw: CDATA, where nothing is a reference
    bool Chars(const char* p, const char* end, CharsOf of);
    bool Reference(const char*& p, const char* end);
    void Fail(const char* why);

    std::vector<QByteArray> m_counted;
    std::vector<qint64> m_counts;
    QByteArray m_carry;         // an incomplete construct at the end of the last piece
    std::string m_open;         // names of the open elements, one after another
    std::vector<size_t> m_ends; // where each open name starts in m_open
    QByteArray m_root;
    bool m_rootDone = false;
    QString m_fault;
};

} // namespace zk
