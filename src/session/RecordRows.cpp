#include "session/RecordRows.h"

#include "documents/SheetRows.h"
#include "model/ComponentName.h"
#include "model/ModelContext.h"
#include "model/VarTaggedText.h"
#include "platform/desktop/Prompter.h"
#include "platform/text/TextRules.h"
#include "refdb/clsPCADMSEDB.h"

#include <Qt>

#include <utility>

namespace zk {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString Trimmed(const QString& s) { return s.trimmed(); }

} // namespace

RecordRows::RecordRows(const ModelContext& model, std::function<BlankSettings()> blanks, DatabaseGetter db,
                       Prompter& prompter, std::function<QString()> computerName, std::function<QString()> userName)
    : m_model(model),
      m_blanks(std::move(blanks)),
      m_db(std::move(db)),
      m_prompter(prompter),
      m_cmpu(std::move(computerName)),
      m_user(std::move(userName))
{
}

QString RecordRows::Column(int tab)
{
    switch (tab) {
    case 2:
        return QStringLiteral("SP");
    case 3:
        return QStringLiteral("VP");
    case 4:
        return QStringLiteral("CR");
    default:
        return QStringLiteral("PE");
    }
}

QString RecordRows::ColumnOf(RecBox box, int tab)
{
    return box == RecBox::Note ? QStringLiteral("PE_NT") : Column(tab);
}

bool RecordRows::BoxEnabled(RecBox box, int tab)
{
    if (tab == 4)
        return box == RecBox::Single;
    return box != RecBox::Note || tab == 1;
}

RecordRows::Filled RecordRows::RecordsByRows(const QString& sVN, int index, int tab, const QStringList* printing) const
{
    Filled f;
    if (index < 0 || static_cast<size_t>(index) >= m_model.garrComps.size() || !m_model.garrComps[size_t(index)])
        return f;
    const clsAttrComp& c = *m_model.garrComps[static_cast<size_t>(index)];
    const BlankSettings blanks = m_blanks ? m_blanks() : BlankSettings{};
    // Title and document as the documents print them beside the record (PrintedTextsForVariant).
    const QString T = CollapseSpaces(c.TitleForTextBox(sVN, printing));
    const QString R = c.aType1();
    const QString S = c.STypeForTextBox(sVN, printing);
    const QString V = c.ValueForTextBox(sVN, printing);
    const QString A = c.AdditForTextBox(sVN, printing);
    const QString D = CollapseSpaces(c.DocumForTextBox(sVN, printing));
    const QString N = c.NoteForTextBox(sVN, printing);
    const QString C = c.NaimForListView(sVN, blanks);
    f.type1 = R;

    if (T.isEmpty() || T == QStringLiteral("No Title"))
        return f;
    // A part the variants print differently has no one record to break into rows.
    const QString differ = VarDiffMarker(QString());
    if (T == differ || S == differ || V == differ || A == differ || D == differ)
        return f;
    for (const QString& word :
         {clsAttrComp::CONST_NAZVANIE(), clsAttrComp::CONST_PODTIP(), clsAttrComp::CONST_NOMINAL(),
          clsAttrComp::CONST_DOB_INF(), clsAttrComp::CONST_DOKUMENT(), clsAttrComp::CONST_PRIMECHANIE()})
        if (C.contains(word))
            return f;

    const bool hasValue = !V.isEmpty() || S.contains(u'@');

    auto set = [&f](RecBox b, const QString& text) {
        f.text[static_cast<size_t>(b)] = text;
        f.shown[static_cast<size_t>(b)] = true;
    };
    if (tab == 4) {
        set(RecBox::Single, C);
        return f;
    }
    if (tab != 1
        && (TextEqualsNoCase(N, QStringLiteral("Не устанавливается"))
            || TextEqualsNoCase(N, QStringLiteral("Элемент печатного монтажа"))))
        return f;

    // The record as its document prints it, so that a break is learned under the text the
    // document looks it up by: the list of elements sets a blank before the additional
    // information, the specification and the purchased-items list join it to the value.
    const NameLayout layout = tab == 1 ? NameLayout::ListOfElements : NameLayout::Specification;
    const RecordName printed = PrintedRecordName(layout, R, S, V, A, c.aRefDes(), blanks);
    QString body = printed.name;
    QString docum = D;
    if (tab == 1 && ListNameHoldsDocument(printed.type1, printed.stype, printed.nominal)) {
        body = CollapseSpaces(body + u' ' + D);
        docum.clear();
    }
    // The purchased-items list prints the document in a column of its own.
    set(RecBox::Single, RecordAlone(T, body, tab == 3 ? QString() : docum));

    QString heading = hasValue ? Trimmed(T + u' ' + printed.type1) : T;
    if (tab == 2 || (tab == 1 && hasValue))
        heading = Trimmed(heading + u' ' + D);
    set(RecBox::Heading, PluralTitle(heading));
    set(RecBox::Body, body);
    if (tab == 1)
        set(RecBox::Note, CollapseSpaces(N));
    return f;
}

QString RecordRows::WithBreaks(const QString& text, const QString& column) const
{
    const clsPCADMSEDB* db = m_db ? m_db() : nullptr;
    return db ? db->StringWithBreak(text, column) : text;
}

QString RecordRows::PlaceBreaks(const QString& unbroken, const QString& broken, bool* insideWord)
{
    if (insideWord)
        *insideWord = false;
    const QStringList lines = broken.split(kCrLf);
    QString result = unbroken;
    qsizetype from = 0;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const qsizetype at = result.indexOf(line, from);
        if (line.isEmpty() || at < 0)
            continue;
        const qsizetype end = at + line.size();
        if (end < result.size() && result.at(end) != u' ' && insideWord)
            *insideWord = true;
        result.insert(end, kCrLf);
        from = end + kCrLf.size();
    }
    return TidyLineBreaks(result, kCrLf);
}

QString RecordRows::RecMaskKeyDown(const QString& unbroken, const QString& column, const QString& boxText, int selStart,
                                   int selEnd, int key)
{
    QString inserted;
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete)
        inserted = QStringLiteral(" ");
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        inserted = kCrLf;
    else
        return {};
    // Blanks may be shown as "•"; CR-LF is the break of the stored texts.
    QString t = boxText;
    t.replace(QChar(0x2022), u' ');
    const int a = std::clamp(std::min(selStart, selEnd), 0, static_cast<int>(t.size()));
    const int b = std::clamp(std::max(selStart, selEnd), 0, static_cast<int>(t.size()));
    t.replace(a, b - a, inserted == kCrLf ? QStringLiteral("\n") : inserted);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', kCrLf);
    t = TidyLineBreaks(CollapseSpaces(t), inserted).trimmed();

    bool insideWord = false;
    QString result = unbroken;
    if (t.contains(kCrLf))
        result = PlaceBreaks(unbroken, t, &insideWord);
    // A key that leaves the breaks as the box shows them (a Backspace inside a line, say) is
    // no break the user made: nothing is learned, so a learned break is never lost by it.
    QString before = boxText;
    before.replace(QChar(0x2022), u' ').replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', kCrLf);
    before = CollapseSpaces(before).trimmed();
    if (!insideWord && result == (before.contains(kCrLf) ? PlaceBreaks(unbroken, before) : unbroken))
        return {};
    if (insideWord) {
        // A break inside a word would be learned under a mask no text ever has again.
        m_prompter.Message(QStringLiteral("Строку можно перенести только на месте пробела."), MsgIcon::Warning,
                           MsgButtons::Ok, QStringLiteral("Зорвик"));
        return {};
    }
    clsPCADMSEDB* db = m_db ? m_db() : nullptr;
    if (!db || db->MaskToDB(result, column, m_cmpu ? m_cmpu() : QString(), m_user ? m_user() : QString()) != 1)
        m_prompter.Message(QStringLiteral("База данных не доступна"), MsgIcon::Warning, MsgButtons::Ok,
                           QStringLiteral("Зорвик"));
    return result;
}

QString RecordRows::RowsCount(const QString& text)
{
    static const char* const kTexts[] = {"1 строка", "2 строки", "3 строки", "4 строки", "5 строк",
                                         "6 строк",  "7 строк",  "8 строк",  "9 строк",  "10 строк"};
    const qsizetype lines = text.count(u'\n') + 1;
    return lines <= 10 ? QString::fromUtf8(kTexts[lines - 1]) : QStringLiteral("Много строк :)");
}

QString RecordRows::TextForTextBox(const QString& text, const std::function<int(const QString&)>& width, int boxWidth,
                                   int margin)
{
    const qsizetype cut = text.lastIndexOf(u'\n');
    const QString kept = text.left(cut + 1);
    const QString last = text.mid(cut + 1);
    const qsizetype n = last.size();
    if (n < 4 || width(last) < boxWidth - margin)
        return text;
    // Each step of the rule shortens the line by one character: after step k it is its
    // first n - 3 - k characters and "...", and it stops at the first step that fits or at
    // "..." alone (k = n - 3). A longer prefix is never narrower, so the step is found by
    // halving instead of measuring a long text once per character.
    const auto shortened = [&](qsizetype k) { return last.left(n - 3 - k) + QStringLiteral("..."); };
    qsizetype lo = 1, hi = n - 3;
    while (lo < hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if (width(shortened(mid)) < boxWidth - margin)
            hi = mid;
        else
            lo = mid + 1;
    }
    return kept + shortened(lo);
}

} // namespace zk
