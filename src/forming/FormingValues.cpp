#include "forming/FormingValues.h"
#include "forming/clsKalvexForming.h"

#include "model/clsAttDoc.h"
#include "platform/spreadsheet/SheetError.h"
#include "platform/spreadsheet/Worksheet.h"
#include "workbook/SpisColumns.h"

namespace zk::forming {

QString Member(const clsAttDoc& oAD, const QString& name)
{
    QString v;
    ModelError error;
    if (!oAD.GetByName(name, v, &error))
        sheeterr::Throw(error.number, error.description);
    return v;
}

bool IsLink(const QString& v) { return v.startsWith(u'=') && IsSpisLinkText(v); }

void PutValue(const Range& cell, const QString& v)
{
    if (IsLink(v))
        cell.set_Formula(v);
    else
        cell.set_Value(v);
}

std::optional<QString> FormulaString(const QString& text)
{
    if (text.size() > kMaxFormulaString || text.contains(u'\r') || text.contains(u'\n'))
        return std::nullopt;
    QString t = text;
    t.replace(u'"', QStringLiteral("\"\""));
    return u'"' + t + u'"';
}

void PutUpper(const Range& cell, const QString& v)
{
    if (IsLink(v)) {
        cell.set_Formula(QStringLiteral("=UPPER(") + v.mid(1) + u')');
        return;
    }
    if (const auto literal = FormulaString(v)) {
        cell.set_Formula(QStringLiteral("=UPPER(") + *literal + u')');
        return;
    }
    // Shown exactly as the formula would show it, without being one.
    QString text = v.toUpper();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    cell.set_Value(text);
}

bool MergeKeepingContent(const Range& range)
{
    Worksheet& ws = range.Parent();
    const Area a = range.First();
    int filled = 0;
    ws.ForEachStoredCell(a, [&](int, int, const Cell& c) { filled += c.HasContent() ? 1 : 0; });
    if (filled > 1)
        return false;
    range.Merge();
    return true;
}

bool IsLiteraWithIndex(const QString& v) { return v.size() == 2 && !v[0].isDigit() && v[1].isDigit(); }

const SignatureRow kSignatureRows[5] = {{"Разраб.", nullptr, "aDesi", "aDesd"},
                                        {"Пров.", nullptr, "aChec", "aChed"},
                                        {nullptr, "aAddb", "aAddf", "aAddd"},
                                        {"Н. контр.", nullptr, "aNcon", "aNcod"},
                                        {"Утв.", nullptr, "aAppr", "aAppd"}};

void PutDate(const Range& cell, const QString& v)
{
    if (IsLink(v))
        cell.set_Formula(v);
    else
        cell.Parent().SetValue(cell.Row(), cell.Column(), CellValue::FromText(v), false);
}

void PutLines(const Range& cell, const QString& v)
{
    if (IsLink(v)) {
        PutValue(cell, v);
        return;
    }
    QString text = v;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    PutValue(cell, text);
}

void PutLitera(const Range& cell, const QString& lite)
{
    PutValue(cell, lite);
    if (IsLiteraWithIndex(lite)) {
        cell.Characters(2, 1).Font().set_Subscript(true);
        cell.set_VerticalAlignment(xl::xlBottom);
    }
}

void PutFirstUse(const Range& cell, const QString& p, const QString& j)
{
    static const QString kGap = QStringLiteral("     ");
    if (IsLink(p)) {
        // The project's register link is kept without its "=".
        if (IsSpisLinkText(j) && !j.startsWith(u'=')) {
            cell.set_Formula(p + QStringLiteral(" & \"") + kGap + QStringLiteral("\" & ") + j);
        } else if (const auto literal = forming::FormulaString(j)) {
            cell.set_Formula(p + QStringLiteral(" & \"") + kGap + QStringLiteral("\" & ") + *literal);
        } else {
            cell.set_Formula(p);
        }
    } else if (!p.isEmpty() && !j.isEmpty()) {
        cell.set_Value(p + kGap + j);
    } else if (!p.isEmpty()) {
        cell.set_Value(p);
    } else if (!j.isEmpty()) {
        cell.set_Value(j);
    }
}

void PutChangeCell(const Range& cell, const QString& c, const QString& v)
{
    const QString value = zk::clsKalvexForming::ChangeCellIfReplaced(c, v);
    if (IsLink(c) && value.startsWith(QStringLiteral("=IF(") + c.mid(1) + u'='))
        cell.set_Formula(value);
    else
        PutValue(cell, value);
}

} // namespace zk::forming
