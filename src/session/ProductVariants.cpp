#include "session/ProductVariants.h"

#include "pcad/DesignAttrFormat.h"

#include <QRegularExpression>

#include <algorithm>

namespace zk {
namespace {

bool IsTwoDigits(const QString& number)
{
    return number.size() == 2 && number.at(0).isDigit() && number.at(1).isDigit();
}

QString TwoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// A new, unticked entry of the list.
VariantEntry Numbered(const QString& number)
{
    VariantEntry e;
    e.number = number;
    return e;
}

} // namespace

void ProductVariants::Reset()
{
    m_entries.clear();
    m_entries.push_back(Numbered(QStringLiteral("00")));
    m_entries.push_back(Numbered(QStringLiteral("01")));
    m_selected = -1;
    m_activeAsLoaded.clear();
}

VariantEntry& ProductVariants::EntryFor(const QString& number)
{
    const int at = IndexOf(number);
    if (at >= 0)
        return m_entries[size_t(at)];
    // The card values of a variant are kept by its list position, which must be its number
    // plus one: the numbers a stored list skips get unticked entries of their own.
    if (IsTwoDigits(number)) {
        const int wanted = number.toInt();
        while (!m_entries.empty() && IsTwoDigits(m_entries.back().number)
               && m_entries.back().number.toInt() < wanted - 1)
            m_entries.push_back(Numbered(TwoDigits(m_entries.back().number.toInt() + 1)));
    }
    m_entries.push_back(Numbered(number));
    return m_entries.back();
}

void ProductVariants::ListViewVarsCheck(const QString& sProducts)
{
    static const QRegularExpression piecePattern(QStringLiteral(R"(^(\d\d|\d\d\.\d\d)>)"));
    const qsizetype firstClose = sProducts.indexOf(QStringLiteral("</"));
    if (firstClose > 0) {
        const QStringList pieces = sProducts.split(QStringLiteral("</"));
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            const QRegularExpressionMatch m = piecePattern.match(pieces[i]);
            if (!m.hasMatch())
                continue;
            const QString number = m.captured(1);
            const QString& before = pieces[i - 1];
            const QString open = QLatin1Char('<') + number + QLatin1Char('>');
            const qsizetype at = before.lastIndexOf(open);
            const QString body = at < 0 ? QString() : before.mid(at + open.size());
            // Every body is read on its own: one without "," is a code with no litera.
            const QStringList parts = body.split(QLatin1Char(','));
            VariantEntry& e = EntryFor(number);
            e.code = parts.value(0);
            e.litera = parts.value(1);
            e.checked = true;
            e.bold = true;
            e.loaded = e.code + QLatin1Char(',') + e.litera;
        }
    }
    m_activeAsLoaded = ActiveNumbers();
    LastVarNumberAddOrDel();
}

void ProductVariants::LastVarNumberAddOrDel()
{
    if (m_entries.empty())
        Reset();
    if (m_entries.back().checked) {
        // One above the highest plain number: a list may end in a number of the form
        // "NN.NN", which has no successor of its own.
        int highest = -1;
        for (const VariantEntry& e : m_entries)
            if (IsTwoDigits(e.number))
                highest = std::max(highest, e.number.toInt());
        m_entries.push_back(Numbered(TwoDigits(highest + 1)));
        return;
    }
    while (m_entries.size() > 2 && !m_entries[m_entries.size() - 2].checked) {
        if (m_selected == static_cast<int>(m_entries.size()) - 1)
            m_selected = -1;
        m_entries.pop_back();
    }
}

std::vector<ProductVariant> ProductVariants::ProductVarNums() const
{
    std::vector<ProductVariant> rows;
    for (const VariantEntry& e : m_entries)
        if (e.checked && e.bold)
            rows.push_back(ProductVariant{e.number, e.code.trimmed(), e.litera.trimmed()});
    if (rows.empty())
        rows.push_back(ProductVariant{});
    return rows;
}

QStringList ProductVariants::ActiveNumbers() const
{
    QStringList numbers;
    for (const VariantEntry& e : m_entries)
        if (e.checked && e.bold)
            numbers << e.number;
    return numbers;
}

QString ProductVariants::ProdsText() const
{
    QString text;
    for (const VariantEntry& e : m_entries)
        if (e.checked && e.bold)
            text += QLatin1Char('<') + e.number + QLatin1Char('>') + e.code.trimmed() + QLatin1Char(',')
                    + e.litera.trimmed() + QStringLiteral("</") + e.number + QLatin1Char('>');
    return text;
}

QString ProductVariants::ProdsTextWithSelected(const QString& code, const QString& litera) const
{
    ProductVariants trial = *this;
    if (VariantEntry* e = trial.selectedEntry()) {
        e->code = code;
        e->litera = litera;
    }
    for (VariantEntry& e : trial.m_entries)
        e.bold = e.bold || e.checked;
    return trial.ProdsText();
}

std::pair<QString, int> ProductVariants::CurrentVarNumber() const
{
    const VariantEntry* e = selectedEntry();
    if (!e || !e->checked)
        return {QString(), 0};
    return {e->number, m_selected + 1};
}

int ProductVariants::PositionOf(const QString& number) const
{
    if (number.isEmpty())
        return 0;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].number == number)
            return static_cast<int>(i) + 1;
    return 0;
}

bool ProductVariants::VariantsChanged() const
{
    for (const VariantEntry& e : m_entries)
        if (e.code + QLatin1Char(',') + e.litera != e.loaded)
            return true;
    return ActiveNumbers() != m_activeAsLoaded;
}

void ProductVariants::VariantsWritten()
{
    for (VariantEntry& e : m_entries)
        e.loaded = e.code + QLatin1Char(',') + e.litera;
    m_activeAsLoaded = ActiveNumbers();
}

bool ProductVariants::AnyTicked() const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [](const VariantEntry& e) { return e.checked; });
}

QStringList ProductVariants::TickedNumbers() const
{
    QStringList numbers;
    for (const VariantEntry& e : m_entries)
        if (e.checked)
            numbers << e.number;
    return numbers;
}

QString ProductVariants::SelectedEntryRefusal(const QString& what, const QString& typed, const QString& code,
                                              const QString& litera) const
{
    if (const QChar c = CharNotKept(typed); !c.isNull()) {
        const QString why =
            c == u',' ? QStringLiteral("запятая «,» в списке исполнений проекта отделяет шифр (код) от литеры")
                      : QStringLiteral("знаком «%1» в списке исполнений проекта начинаются метки исполнений").arg(c);
        return QStringLiteral("Нельзя сохранить %1 «%2»: %3.\r\nУберите знак «%4».").arg(what, typed, why, QString(c));
    }
    if (QString words = TextNotKeptRefusal(what, typed, ProdsTextWithSelected(code, litera), TextHome::VariantList);
        !words.isEmpty())
        return words;
    // The design keeps a control character, and a cell holds it, but no document prints one: a
    // tab between two parts of a code would print them as one word. The NUL and the controls
    // outside the code page have their own words above.
    for (const QChar c : typed) {
        if (c.category() != QChar::Other_Control)
            continue;
        QString shown = typed;
        for (QChar& s : shown)
            s = ControlPicture(s);
        return QStringLiteral("Нельзя сохранить %1 «%2»: документы не печатают управляющий знак %3, — на его месте "
                              "не было бы напечатано ничего.\r\nУберите знак %3.")
            .arg(what, shown, CharacterInWords(c));
    }
    return {};
}

QChar ProductVariants::CharNotKept(const QString& text)
{
    // The variant text is read back by splitting at "</" and taking a body from behind the
    // last "<NN>", then splitting the body at "," into code and litera: a "," in either moves
    // the split, and a "<" begins what is read as a tag where "/" or the variant's number
    // follows it (the design reader looks for "<NN>" in the whole text as well); it is
    // refused wherever it stands, as the one character that makes a tag. Every other
    // character comes back as written (blanks around code and litera aside: the writer trims).
    for (const QChar c : text)
        if (c == u',' || c == u'<')
            return c;
    return {};
}

QString ProductVariants::CommonLitera() const
{
    QString common;
    bool first = true;
    for (const VariantEntry& e : m_entries) {
        if (!e.checked)
            continue;
        if (first)
            common = e.litera;
        else if (e.litera != common)
            return QStringLiteral("—");
        first = false;
    }
    return common;
}

} // namespace zk
