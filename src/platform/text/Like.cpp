#include "platform/text/Like.h"

#include <vector>

namespace zk {
namespace {

struct Token {
    enum Kind { Literal, AnyChar, Digit, Set, Star, Empty } kind;
    QChar ch;                                    // Literal
    std::vector<std::pair<QChar, QChar>> ranges; // Set
    bool negated = false;                        // Set
};

QChar fold(QChar c, Qt::CaseSensitivity cs) { return cs == Qt::CaseInsensitive ? c.toCaseFolded() : c; }

bool compile(const QString& pattern, Qt::CaseSensitivity cs, std::vector<Token>& out)
{
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'*') {
            if (out.empty() || out.back().kind != Token::Star)
                out.push_back({Token::Star, {}, {}, false});
        } else if (c == u'?') {
            out.push_back({Token::AnyChar, {}, {}, false});
        } else if (c == u'#') {
            out.push_back({Token::Digit, {}, {}, false});
        } else if (c == u'[') {
            const qsizetype close = pattern.indexOf(u']', i + 1);
            if (close < 0)
                return false;
            Token set{Token::Set, {}, {}, false};
            qsizetype j = i + 1;
            if (j < close && pattern.at(j) == u'!') {
                set.negated = true;
                ++j;
            }
            if (j == close && !set.negated) {
                // "[]" stands for an empty run: it consumes nothing.
                out.push_back({Token::Empty, {}, {}, false});
                i = close;
                continue;
            }
            while (j < close) {
                QChar lo = fold(pattern.at(j), cs);
                QChar hi = lo;
                if (j + 2 < close && pattern.at(j + 1) == u'-') {
                    hi = fold(pattern.at(j + 2), cs);
                    j += 3;
                } else {
                    ++j;
                }
                if (hi < lo)
                    return false; // a descending range is malformed
                set.ranges.emplace_back(lo, hi);
            }
            out.push_back(std::move(set));
            i = close;
        } else {
            out.push_back({Token::Literal, fold(c, cs), {}, false});
        }
    }
    return true;
}

bool matchOne(const Token& t, QChar c, Qt::CaseSensitivity cs)
{
    switch (t.kind) {
    case Token::Literal:
        return fold(c, cs) == t.ch;
    case Token::AnyChar:
        return true;
    case Token::Digit:
        return c >= u'0' && c <= u'9';
    case Token::Set: {
        const QChar f = fold(c, cs);
        bool in = false;
        for (const auto& [lo, hi] : t.ranges)
            if (f >= lo && f <= hi) {
                in = true;
                break;
            }
        return in != t.negated;
    }
    default:
        return false;
    }
}

} // namespace

bool Like(const QString& text, const QString& pattern, Qt::CaseSensitivity cs)
{
    std::vector<Token> raw;
    if (!compile(pattern, cs, raw))
        return false;
    std::vector<Token> tokens;
    for (auto& t : raw)
        if (t.kind != Token::Empty)
            tokens.push_back(std::move(t));

    // Greedy match with back-tracking to the last star: linear for the usual patterns,
    // and never worse than text length × pattern length.
    qsizetype ti = 0, pi = 0;
    qsizetype starPi = -1, starTi = 0;
    const qsizetype n = text.size(), m = static_cast<qsizetype>(tokens.size());
    while (ti < n) {
        if (pi < m && tokens[pi].kind == Token::Star) {
            starPi = pi++;
            starTi = ti;
        } else if (pi < m && matchOne(tokens[pi], text.at(ti), cs)) {
            ++pi;
            ++ti;
        } else if (starPi >= 0) {
            pi = starPi + 1;
            ti = ++starTi;
        } else {
            return false;
        }
    }
    while (pi < m && tokens[pi].kind == Token::Star)
        ++pi;
    return pi == m;
}

} // namespace zk
