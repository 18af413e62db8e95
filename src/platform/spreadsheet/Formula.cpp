/*
 * Turns a cell formula's text into a FormulaNode tree, writes the tree back in A1 or R1C1 form,
 * evaluates it against a worksheet, and copies it with its relative references shifted. The
 * language has numbers, quoted texts, TRUE and FALSE, cell and area references with an optional
 * sheet, unary minus, "&", the six comparisons, and the functions IF and UPPER. Parser is a
 * recursive descent over the text with one cursor. Compare, Concat, Unary and Primary call one
 * another in that order, which gives comparisons the lowest precedence and minus the highest.
 * References hand over to the worksheet's EvaluatedValue with the depth raised, so kMaxDepth
 * bounds chains of cells as well as nesting.
 */
#include "platform/spreadsheet/Formula.h"

#include <QLocale>

#include "platform/spreadsheet/SheetError.h"
#include "platform/spreadsheet/Worksheet.h"
#include "platform/text/TextRules.h"

namespace zk {

namespace {

// One cap serves both the nesting of brackets and minus signs while parsing and the depth of
// evaluation. Past it, Eval gives #REF! instead of recursing further.
constexpr int kMaxDepth = 100;

bool IsNameChar(QChar ch) { return ch.isLetterOrNumber() || ch == u'_' || ch == u'.'; }

class Parser {
public:
    // s is held by reference, so the text passed in must outlive the parser. row and col are the
    // formula's own cell, the base for relative R1C1 parts.
    Parser(const QString& t, Worksheet& host, int row, int col, Formula::Notation n)
        : s(t), host(host), row(row), col(col), notation(n)
    {
    }

    // The whole text must be taken. "=1+2" fails, because "+" is not part of the language: Compare
    // stops before it and p is left short of the end.
    FormulaNode Run()
    {
        if (!s.startsWith(u'='))
            Fail();
        p = 1;
        FormulaNode n = Compare();
        Skip();
        if (p != s.size())
            Fail();
        return n;
    }

private:
    const QString& s;
    Worksheet& host;
    int row, col;
    Formula::Notation notation;
    qsizetype p = 0;
    int depth = 0;

    [[noreturn]] void Fail() const { sheeterr::Fail(QStringLiteral("Формула не принята: %1").arg(s)); }
    void Skip()
    {
        while (p < s.size() && s[p] == u' ')
            ++p;
    }
    // Eat skips blanks and then matches a prefix, so Compare tries "<>" and "<=" before "<", and
    // ">=" before ">". In the other order, "<=" would be read as "<" followed by a primary
    // starting with "=", which fails.
    bool Eat(QStringView tok)
    {
        Skip();
        if (QStringView(s).mid(p).startsWith(tok)) {
            p += tok.size();
            return true;
        }
        return false;
    }

    FormulaNode Binary(QString op, FormulaNode a, FormulaNode b)
    {
        FormulaNode n;
        n.kind = FormulaNode::Binary;
        n.text = std::move(op);
        n.args.push_back(std::move(a));
        n.args.push_back(std::move(b));
        return n;
    }

    // Left-associative: "=1=2=3" becomes (1=2)=3. Depth is counted here and for each minus.
    // Brackets and call arguments re-enter Compare, so every kind of nesting counts toward
    // kMaxDepth.
    FormulaNode Compare()
    {
        if (++depth > kMaxDepth)
            Fail();
        FormulaNode a = Concat();
        for (;;) {
            QString op;
            if (Eat(u"<>"))
                op = QStringLiteral("<>");
            else if (Eat(u"<="))
                op = QStringLiteral("<=");
            else if (Eat(u">="))
                op = QStringLiteral(">=");
            else if (Eat(u"="))
                op = QStringLiteral("=");
            else if (Eat(u"<"))
                op = QStringLiteral("<");
            else if (Eat(u">"))
                op = QStringLiteral(">");
            else
                break;
            a = Binary(op, std::move(a), Concat());
        }
        --depth;
        return a;
    }

    // "&" binds tighter than the comparisons, so in "=A1&"x"="ax"" the joined text is compared
    // with "ax".
    FormulaNode Concat()
    {
        FormulaNode a = Unary();
        while (Eat(u"&"))
            a = Binary(QStringLiteral("&"), std::move(a), Unary());
        return a;
    }

    FormulaNode Unary()
    {
        if (Eat(u"-")) {
            if (++depth > kMaxDepth)
                Fail();
            FormulaNode n;
            n.kind = FormulaNode::Negate;
            n.args.push_back(Unary());
            --depth;
            return n;
        }
        return Primary();
    }

    FormulaNode Primary()
    {
        Skip();
        if (p >= s.size())
            Fail();
        const QChar ch = s[p];
        if (ch == u'"')
            return StringLiteral();
        if (ch == u'(') {
            ++p;
            FormulaNode n = Compare();
            if (!Eat(u")"))
                Fail();
            return n;
        }
        if (ch.isDigit() && ch.unicode() < 128) {
            // A number, unless it is a reference such as "1:1" (not part of the language).
            qsizetype q = p;
            while (q < s.size() && (s[q].isDigit() || s[q] == u'.'))
                ++q;
            // Digits and dots are taken together and converted whole, so "1.2.3" fails here. There
            // is no exponent, and a number cannot start with a dot.
            bool ok = false;
            const double v = s.mid(p, q - p).toDouble(&ok);
            if (!ok)
                Fail();
            p = q;
            FormulaNode n;
            n.kind = FormulaNode::Number;
            n.number = v;
            return n;
        }
        if (ch == u'\'') {
            Worksheet* sh = QuotedSheet();
            return RefAt(sh);
        }
        // A "$" also starts here, although IsNameChar does not take it. For "$A$1" the word is
        // empty, so the sheet and call branches are skipped and only TryRef can take the text.
        if (ch.isLetter() || ch == u'_' || ch == u'$') {
            // Sheet name, function name, truth value or reference.
            qsizetype q = p;
            while (q < s.size() && IsNameChar(s[q]))
                ++q;
            const QString word = s.mid(p, q - p);
            // A word followed by "!" is a sheet name ("Data!A1"). A word followed by "(", after
            // any blanks, is a function name; the name is uppercased, so "if (" works.
            if (q < s.size() && s[q] == u'!' && !word.isEmpty()) {
                p = q + 1;
                return RefAt(SheetByName(word));
            }
            qsizetype r = q;
            while (r < s.size() && s[r] == u' ')
                ++r;
            if (r < s.size() && s[r] == u'(' && !word.isEmpty())
                return Call(word.toUpper(), r + 1);
            // A reference is tried from p, not from the end of the word, because "$" and ":" are
            // not name characters. Only after that are TRUE and FALSE tried, in any case. Anything
            // else, such as an unknown name, fails below.
            const qsizetype save = p;
            if (auto ref = TryRef(nullptr))
                return *ref;
            p = save;
            const QString up = word.toUpper();
            if (up == u"TRUE" || up == u"FALSE") {
                p = q;
                FormulaNode n;
                n.kind = FormulaNode::Bool;
                n.number = up == u"TRUE" ? 1 : 0;
                return n;
            }
        }
        Fail();
    }

    FormulaNode StringLiteral()
    {
        // Inside a text, a doubled quote stands for one: "a""b" gives a"b. A text left open fails.
        ++p; // opening quote
        QString out;
        for (;;) {
            if (p >= s.size())
                Fail();
            if (s[p] == u'"') {
                if (p + 1 < s.size() && s[p + 1] == u'"') {
                    out += u'"';
                    p += 2;
                    continue;
                }
                ++p;
                break;
            }
            out += s[p++];
        }
        FormulaNode n;
        n.kind = FormulaNode::String;
        n.text = out;
        return n;
    }

    FormulaNode Call(const QString& name, qsizetype afterParen)
    {
        // Only IF and UPPER are known, and any other name fails the whole formula.
        if (name != u"IF" && name != u"UPPER")
            Fail();
        p = afterParen;
        FormulaNode n;
        n.kind = FormulaNode::Call;
        n.text = name;
        Skip();
        // An argument left empty, as in IF(A1,,2) or IF(A1,2,), is pushed as a default-constructed
        // FormulaNode.
        if (!Eat(u")")) {
            for (;;) {
                Skip();
                if (p < s.size() && (s[p] == u',' || s[p] == u')')) {
                    n.args.push_back(FormulaNode{}); // an empty argument
                } else {
                    n.args.push_back(Compare());
                }
                if (Eat(u","))
                    continue;
                if (Eat(u")"))
                    break;
                Fail();
            }
        }
        const size_t k = n.args.size();
        // Empty arguments count here. "UPPER()" has none and fails, while "IF(1,)" has two and
        // passes.
        if ((name == u"IF" && (k < 2 || k > 3)) || (name == u"UPPER" && k != 1))
            Fail();
        return n;
    }

    Worksheet* SheetByName(const QString& name)
    {
        // A null answer from the host sheet fails the parse, so a reference to an unknown sheet is
        // rejected when the formula is read.
        Worksheet* sh = host.FindSheetForFormula(name);
        if (!sh)
            Fail();
        return sh;
    }

    Worksheet* QuotedSheet()
    {
        // A quote inside a quoted name is doubled, so "'It''s'!A1" names It's. The closing quote
        // must be followed directly by "!".
        ++p;
        QString name;
        for (;;) {
            if (p >= s.size())
                Fail();
            if (s[p] == u'\'') {
                if (p + 1 < s.size() && s[p + 1] == u'\'') {
                    name += u'\'';
                    p += 2;
                    continue;
                }
                ++p;
                break;
            }
            name += s[p++];
        }
        if (p >= s.size() || s[p] != u'!')
            Fail();
        ++p;
        return SheetByName(name);
    }

    FormulaNode RefAt(Worksheet* sheet)
    {
        auto r = TryRef(sheet);
        if (!r)
            Fail();
        return *r;
    }

    // One end of a reference; false when the text here is not one.
    struct End {
        int r = 0, c = 0;
        bool rAbs = false, cAbs = false;
    };

    // A reference must end where a name would, so "A1B", "A1(", "A1[" and "A1!" are not
    // references. The text is then tried as something else or fails.
    bool EndsToken(qsizetype q) const
    {
        return q >= s.size() || !(IsNameChar(s[q]) || s[q] == u'(' || s[q] == u'[' || s[q] == u'!');
    }

    // An A1 end needs both a column and a row, so whole rows and columns ("A:C", "3:5") are not
    // references in formulas. p moves only on success, but e's flags may already be set on
    // failure.
    bool TryA1End(End& e)
    {
        qsizetype q = p;
        if (q < s.size() && s[q] == u'$') {
            e.cAbs = true;
            ++q;
        }
        const qsizetype ls = q;
        while (q < s.size() && s[q].unicode() < 128 && s[q].isLetter())
            ++q;
        if (q == ls || q - ls > 3)
            return false;
        e.c = ColumnNumber(s.mid(ls, q - ls));
        if (q < s.size() && s[q] == u'$') {
            e.rAbs = true;
            ++q;
        }
        const qsizetype ds = q;
        while (q < s.size() && s[q].unicode() < 128 && s[q].isDigit())
            ++q;
        if (q == ds || e.c == 0 || !EndsToken(q))
            return false;
        bool ok = false;
        const qint64 r = s.mid(ds, q - ds).toLongLong(&ok);
        if (!ok || r < 1 || r > kMaxRows)
            return false;
        e.r = static_cast<int>(r);
        p = q;
        return true;
    }

    // letter is matched in any case. "R[n]" is relative to base, plain digits are absolute, and
    // the bare letter means base itself. With base 5, "R[-2]" gives relative 3, "R2" gives
    // absolute 2 and "R" gives relative 5. The result must fall within 1..limit.
    bool R1C1Part(qsizetype& q, QChar letter, int base, int limit, int& v, bool& abs)
    {
        if (q >= s.size() || s[q].toUpper() != letter)
            return false;
        ++q;
        if (q < s.size() && s[q] == u'[') {
            const qsizetype close = s.indexOf(u']', q);
            if (close < 0)
                return false;
            bool ok = false;
            const int off = s.mid(q + 1, close - q - 1).toInt(&ok);
            if (!ok)
                return false;
            v = base + off;
            abs = false;
            q = close + 1;
        } else {
            const qsizetype ds = q;
            while (q < s.size() && s[q].unicode() < 128 && s[q].isDigit())
                ++q;
            if (q == ds) {
                v = base;
                abs = false;
            } else {
                bool ok = false;
                v = s.mid(ds, q - ds).toInt(&ok);
                if (!ok)
                    return false;
                abs = true;
            }
        }
        return v >= 1 && v <= limit;
    }

    // The row part comes first, then the column part: "R1C1" is taken, "C1R1" is not.
    bool TryR1C1End(End& e)
    {
        qsizetype q = p;
        if (!R1C1Part(q, u'R', row, kMaxRows, e.r, e.rAbs))
            return false;
        if (!R1C1Part(q, u'C', col, kMaxCols, e.c, e.cAbs))
            return false;
        if (!EndsToken(q))
            return false;
        p = q;
        return true;
    }

    bool TryEnd(End& e)
    {
        const qsizetype save = p;
        // A1 is tried first, and only under Notation::Any; under any other notation only R1C1 is
        // read. "RC1" shows the difference. Under Any it is column RC (18×26+3 = 471) in row 1.
        // Under any other notation it is the formula's own row in column 1.
        if (notation == Formula::Notation::Any && TryA1End(e))
            return true;
        p = save;
        // A failed TryA1End may leave a column or absolute flags in e; the reset keeps them out of
        // the R1C1 attempt.
        e = End{};
        if (TryR1C1End(e))
            return true;
        p = save;
        return false;
    }

    std::optional<FormulaNode> TryRef(Worksheet* sheet)
    {
        End a;
        if (!TryEnd(a))
            return std::nullopt;
        End b = a;
        bool isArea = false;
        // When no second end follows the ':', p goes back to it. The ':' stays in the text, and
        // the parse fails on it later.
        if (p < s.size() && s[p] == u':') {
            const qsizetype save = p;
            ++p;
            if (TryEnd(b))
                isArea = true;
            else
                p = save;
        }
        FormulaNode n;
        n.kind = FormulaNode::Ref;
        n.ref.sheet = sheet;
        n.ref.isArea = isArea;
        // Corners are ordered, so "B2:A1" is stored as A1:B2. A single cell is stored as a
        // one-cell area with isArea false.
        n.ref.area = {std::min(a.r, b.r), std::min(a.c, b.c), std::max(a.r, b.r), std::max(a.c, b.c)};
        n.ref.r1Abs = a.rAbs;
        n.ref.c1Abs = a.cAbs;
        n.ref.r2Abs = b.rAbs;
        n.ref.c2Abs = b.cAbs;
        return n;
    }
};

// Visits every Ref node in the tree, depth first, and lets fn change it in place; CloneMoved
// relies on this.
void WalkRefs(FormulaNode& n, const std::function<void(FormulaRef&)>& fn)
{
    if (n.kind == FormulaNode::Ref)
        fn(n.ref);
    for (FormulaNode& a : n.args)
        WalkRefs(a, fn);
}

QString RefText(const FormulaRef& r, const Worksheet& host, bool r1c1, int row, int col)
{
    QString prefix;
    // FormulaSheetName quotes the sheet name where needed, and an invalid reference keeps that
    // prefix before "#REF!".
    if (r.sheet)
        prefix = FormulaSheetName(r.sheet->Name()) + u'!';
    if (r.invalid)
        return prefix + QStringLiteral("#REF!");
    auto a1 = [](int rr, int cc, bool ra, bool ca) {
        return (ca ? QStringLiteral("$") : QString()) + ColumnLetters(cc) + (ra ? QStringLiteral("$") : QString())
               + QString::number(rr);
    };
    // Relative parts print as offsets from the given cell. At row 5, column 2, a relative row 3
    // and relative column 2 print as "R[-2]C". A1 text needs no base, since positions are stored
    // as absolute numbers with flags.
    auto rc = [&](int rr, int cc, bool ra, bool ca) {
        QString t = QStringLiteral("R");
        if (ra)
            t += QString::number(rr);
        else if (rr != row)
            t += u'[' + QString::number(rr - row) + u']';
        t += u'C';
        if (ca)
            t += QString::number(cc);
        else if (cc != col)
            t += u'[' + QString::number(cc - col) + u']';
        return t;
    };
    (void)host;
    const Area& a = r.area;
    QString t = r1c1 ? rc(a.r1, a.c1, r.r1Abs, r.c1Abs) : a1(a.r1, a.c1, r.r1Abs, r.c1Abs);
    if (r.isArea)
        t += u':' + (r1c1 ? rc(a.r2, a.c2, r.r2Abs, r.c2Abs) : a1(a.r2, a.c2, r.r2Abs, r.c2Abs));
    return prefix + t;
}

QString NodeText(const FormulaNode& n, const Worksheet& host, bool r1c1, int row, int col)
{
    switch (n.kind) {
    case FormulaNode::Number:
        // Plain digits (the language has no exponent), as few as give the same number back.
        return QString::number(n.number, 'f', QLocale::FloatingPointShortest);
    case FormulaNode::String: {
        QString t = n.text;
        t.replace(u'"', QStringLiteral("\"\""));
        return u'"' + t + u'"';
    }
    case FormulaNode::Bool:
        return n.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case FormulaNode::Ref:
        return RefText(n.ref, host, r1c1, row, col);
    case FormulaNode::Missing:
        return {};
    case FormulaNode::Negate:
        return u'-' + NodeText(n.args[0], host, r1c1, row, col);
    // The tree keeps no brackets from the source. A Binary operand that is itself Binary is always
    // bracketed on output, so "=A1&B1&C1" is written back as "=(A1&B1)&C1".
    case FormulaNode::Binary: {
        auto side = [&](const FormulaNode& a) {
            const QString t = NodeText(a, host, r1c1, row, col);
            // Operands that are themselves operations keep their grouping.
            return a.kind == FormulaNode::Binary ? u'(' + t + u')' : t;
        };
        return side(n.args[0]) + n.text + side(n.args[1]);
    }
    case FormulaNode::Call: {
        QString t = n.text + u'(';
        for (size_t i = 0; i < n.args.size(); ++i) {
            if (i)
                t += u',';
            t += NodeText(n.args[i], host, r1c1, row, col);
        }
        return t + u')';
    }
    }
    return {};
}

// Gives the text the General format shows. "=1.5&"x"" gives "1,5x", and a true value joins as
// "ИСТИНА".
QString AsText(const CellValue& v)
{
    if (v.kind == CellValue::Empty)
        return {};
    return DisplayValue(v, QStringLiteral("General"));
}

// Comparison as the sheet compares: numbers before texts before truth values; texts
// without regard to letter case.
int CompareValues(const CellValue& a, const CellValue& b)
{
    // Rank 0 also covers Empty and Error. Empty is replaced below before ranking, and Binary
    // evaluation returns errors before it compares.
    auto rank = [](const CellValue& v) {
        switch (v.kind) {
        case CellValue::Number:
            return 0;
        case CellValue::Text:
            return 1;
        case CellValue::Bool:
            return 2;
        default:
            return 0;
        }
    };
    // With two empty cells, x becomes the number 0; y then sees a number and becomes 0 too, so
    // they compare equal.
    CellValue x = a, y = b;
    // An empty cell compares as "" against a text and as 0 against a number.
    if (x.kind == CellValue::Empty)
        x = y.kind == CellValue::Text   ? CellValue::FromText({})
            : y.kind == CellValue::Bool ? CellValue::FromBool(false)
                                        : CellValue::FromNumber(0);
    if (y.kind == CellValue::Empty)
        y = x.kind == CellValue::Text   ? CellValue::FromText({})
            : x.kind == CellValue::Bool ? CellValue::FromBool(false)
                                        : CellValue::FromNumber(0);
    const int ra = rank(x), rb = rank(y);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    if (x.kind == CellValue::Text)
        return TextCompareNoCase(x.text, y.text);
    // Numbers and truth values compare by their stored number. A number ranks below any text, so
    // =5<"a" is TRUE.
    return x.number < y.number ? -1 : x.number > y.number ? 1 : 0;
}

CellValue Eval(const FormulaNode& n, Worksheet& host, int depth);

CellValue EvalRef(const FormulaRef& r, Worksheet& host, int depth)
{
    if (r.invalid)
        return CellValue::FromError(QStringLiteral("#REF!"));
    // Only the top-left cell of an area is read, and a reference without a sheet reads the host.
    // Raising the depth lets a chain through several cells reach kMaxDepth, which turns a circular
    // reference into #REF!.
    Worksheet* sh = r.sheet ? r.sheet : &host;
    return sh->EvaluatedValue(r.area.r1, r.area.c1, depth + 1);
}

CellValue Eval(const FormulaNode& n, Worksheet& host, int depth)
{
    if (depth > kMaxDepth)
        return CellValue::FromError(QStringLiteral("#REF!"));
    switch (n.kind) {
    case FormulaNode::Number:
        return CellValue::FromNumber(n.number);
    case FormulaNode::String:
        return CellValue::FromText(n.text);
    case FormulaNode::Bool:
        return CellValue::FromBool(n.number != 0);
    case FormulaNode::Missing:
        return CellValue::FromNumber(0);
    case FormulaNode::Ref:
        return EvalRef(n.ref, host, depth);
    case FormulaNode::Negate: {
        // Minus of an empty value gives 0, and minus of a text or truth value gives #VALUE!.
        CellValue v = Eval(n.args[0], host, depth + 1);
        if (v.kind == CellValue::Error)
            return v;
        if (v.kind == CellValue::Empty)
            return CellValue::FromNumber(0);
        if (v.kind != CellValue::Number)
            return CellValue::FromError(QStringLiteral("#VALUE!"));
        return CellValue::FromNumber(-v.number);
    }
    case FormulaNode::Binary: {
        // Both sides are evaluated before comparing, and an error on the left wins over one on the
        // right.
        const CellValue a = Eval(n.args[0], host, depth + 1);
        if (a.kind == CellValue::Error)
            return a;
        const CellValue b = Eval(n.args[1], host, depth + 1);
        if (b.kind == CellValue::Error)
            return b;
        if (n.text == u"&")
            return CellValue::FromText(AsText(a) + AsText(b));
        const int c = CompareValues(a, b);
        if (n.text == u"=")
            return CellValue::FromBool(c == 0);
        if (n.text == u"<>")
            return CellValue::FromBool(c != 0);
        if (n.text == u"<")
            return CellValue::FromBool(c < 0);
        if (n.text == u">")
            return CellValue::FromBool(c > 0);
        if (n.text == u"<=")
            return CellValue::FromBool(c <= 0);
        return CellValue::FromBool(c >= 0);
    }
    case FormulaNode::Call: {
        if (n.text == u"UPPER") {
            const CellValue v = Eval(n.args[0], host, depth + 1);
            if (v.kind == CellValue::Error)
                return v;
            // UPPER of a number works on its General text, so UPPER(1.5) gives "1,5".
            return CellValue::FromText(TextUpper(AsText(v)));
        }
        // IF
        const CellValue c = Eval(n.args[0], host, depth + 1);
        bool cond = false;
        // A number or truth value is true when its stored number is nonzero, and a text gives
        // #VALUE!. Only the chosen branch is evaluated. A false IF without a third argument gives
        // FALSE.
        switch (c.kind) {
        case CellValue::Error:
            return c;
        case CellValue::Text:
            return CellValue::FromError(QStringLiteral("#VALUE!"));
        default:
            cond = c.number != 0;
        }
        if (cond)
            return Eval(n.args[1], host, depth + 1);
        if (n.args.size() < 3)
            return CellValue::FromBool(false);
        return Eval(n.args[2], host, depth + 1);
    }
    }
    return {};
}

} // namespace

std::unique_ptr<Formula> Formula::Parse(const QString& text, Worksheet& host, int row, int col, Notation notation)
{
    Parser parser(text, host, row, col, notation);
    auto f = std::make_unique<Formula>();
    // Parse errors leave through sheeterr::Fail, so Parse never returns a half-built formula.
    f->m_root = parser.Run();
    return f;
}

// The base cell passed here does not matter, since A1 output ignores row and column.
QString Formula::ToA1(const Worksheet& host) const { return u'=' + NodeText(m_root, host, false, 1, 1); }

QString Formula::ToR1C1(const Worksheet& host, int row, int col) const
{
    return u'=' + NodeText(m_root, host, true, row, col);
}

CellValue Formula::Evaluate(Worksheet& host, int depth) const
{
    CellValue v = Eval(m_root, host, depth);
    // A formula that shows an empty cell shows 0.
    if (v.kind == CellValue::Empty)
        return CellValue::FromNumber(0);
    return v;
}

void Formula::ForEachRef(const std::function<void(FormulaRef&)>& fn) { WalkRefs(m_root, fn); }

// Copies the tree and shifts every coordinate not marked absolute by dr or dc. A coordinate that
// leaves the sheet marks the whole reference invalid, and an invalid reference is left alone from
// then on. Moving A1 by dr = -1 gives row 0, so it is written as #REF!; $A$1 stays as it is.
std::unique_ptr<Formula> Formula::CloneMoved(int dr, int dc) const
{
    auto f = std::make_unique<Formula>();
    f->m_root = m_root;
    f->ForEachRef([&](FormulaRef& r) {
        if (r.invalid)
            return;
        auto move = [&](int& v, bool abs, int d, int limit) {
            if (abs)
                return;
            v += d;
            if (v < 1 || v > limit)
                r.invalid = true;
        };
        move(r.area.r1, r.r1Abs, dr, kMaxRows);
        move(r.area.c1, r.c1Abs, dc, kMaxCols);
        move(r.area.r2, r.r2Abs, dr, kMaxRows);
        move(r.area.c2, r.c2Abs, dc, kMaxCols);
    });
    return f;
}

// A name stays bare only when it is non-empty, does not start with a digit, holds only letters,
// digits and "_", is not a column name, and is not R or C followed by a digit. Such a name cannot
// be read as a reference. "Data" stays bare, while "AB", "R2D2" and "Лист 1" are quoted, with
// inner quotes doubled.
QString FormulaSheetName(const QString& name)
{
    bool bare = !name.isEmpty() && !name[0].isDigit();
    for (QChar ch : name)
        if (!(ch.isLetterOrNumber() || ch == u'_'))
            bare = false;
    if (bare && ColumnNumber(name) == 0
        && !(name.size() > 1 && (name[0] == u'R' || name[0] == u'r' || name[0] == u'C' || name[0] == u'c')
             && name[1].isDigit()))
        return name;
    QString q = name;
    q.replace(u'\'', QStringLiteral("''"));
    return u'\'' + q + u'\'';
}

} // namespace zk
