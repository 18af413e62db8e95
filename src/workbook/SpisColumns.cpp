/*
 * Builds the register's column table and the text forms that point into the register. BuildDefs
 * fills the 63 definitions, SpisColumnDefs keeps them in a function-local static, and SpisCaptions
 * reads the captions back in index order. SpisLinkText and IsSpisLinkText are a pair: what the
 * first writes the second accepts, so a change to one needs the same change to the other.
 */
#include "workbook/SpisColumns.h"

#include "platform/spreadsheet/CellRef.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/Worksheet.h"

#include <QRegularExpression>

namespace zk {

WorksheetPtr SpisSheetOf(const Workbook& book)
{
    // The first sheet whose name equals kSpisSheetName exactly, case included, is taken.
    for (const WorksheetPtr& s : book.SheetList())
        if (s->Name() == kSpisSheetName)
            return s;
    return nullptr;
}

namespace {

std::array<SpisColumnDef, kSpisColumnCount> BuildDefs()
{
    std::array<SpisColumnDef, kSpisColumnCount> d;
    // Gives column i one record member for writing, reading and linking alike; older lists extra
    // header texts still recognised for it.
    auto same = [&](int i, const char* caption, const char* member, QStringList older = {}) {
        const QString m = QString::fromUtf8(member);
        d[i] = SpisColumnDef{QString::fromUtf8(caption), std::move(older), m, m, m};
    };
    // The file and sheet columns name no member, so no record data passes through them.
    d[SPIS_FILE] = {QStringLiteral("Файл"), {}, {}, {}, {}};
    d[SPIS_SHEET] = {QStringLiteral("Лист"), {}, {}, {}, {}};
    same(2, "Обозначение", "aOboz");
    // The name column is filled from aNaimDB, while its displayed text and its link both go to
    // aNaim.
    d[3] = {QStringLiteral("Наименование"),
            {},
            QStringLiteral("aNaimDB"),
            QStringLiteral("aNaim"),
            QStringLiteral("aNaim")};
    same(4, "Проект", "aProj", {QStringLiteral("Индекс")});
    same(5, "ПервПримен", "aPerv");
    same(6, "Разраб", "aDesi", {QStringLiteral("Разраб.")});
    same(7, "Пров", "aChec");
    same(8, "ДобПоле", "aAddb");
    same(9, "ДобФам", "aAddf");
    same(10, "Нконтр", "aNcon", {QStringLiteral("Н. контр.")});
    same(11, "Утв", "aAppr");
    same(12, "ДатаР", "aDesd");
    same(13, "ДатаП", "aChed");
    same(14, "ДатаД", "aAddd");
    same(15, "ДатаН", "aNcod");
    same(16, "ДатаУ", "aAppd");
    same(17, "Изм", "aIzme", {QStringLiteral("Изм.")});
    same(18, "ЛистИ", "aIzml");
    same(19, "№ докум.", "aNdoc", {QStringLiteral("НомИзв")});
    same(20, "ДатаИ", "aIzmd");
    same(21, "Лит", "aLite", {QStringLiteral("Лит.")});
    d[22] = {QStringLiteral("Фирма"), {}, QStringLiteral("aFirmDB"), QStringLiteral("aFirm"), QStringLiteral("aFirm")};
    same(23, "СправНом", "aSpra");
    same(24, "УтвЛит", "aAlit");
    same(25, "УтвДок", "aAdoc");
    same(26, "ИндЗак", "aIcus");
    same(27, "ИнвНомПодл", "aInpo");
    same(28, "ДатаИнвНомПодл", "aInpd");
    same(29, "ВзамИнвНом", "aInvz");
    same(30, "ИнвНомДубл", "aIndu");
    same(31, "ДатаИнвНомДубл", "aIndd");
    same(SPIS_OBOZ_LU, "ОбозначениеЛУ", "ObozLU");
    // Reserved: empty names keep this column out of every transfer.
    d[SPIS_DATETIME] = {QStringLiteral("ДатаВремя"), {}, {}, {}, {}};
    // The title-page flag is written and read through TitYes but has no link member.
    d[SPIS_TIT_YES] = {QStringLiteral("ТитЛистДа"), {}, QStringLiteral("TitYes"), QStringLiteral("TitYes"), {}};
    same(35, "ТитВедомство", "TitDepa");
    same(36, "ТитКодОКП", "TitCode");
    same(37, "ТитСпецОтмет", "TitMark");
    same(38, "ТитГод", "TitYear");
    // Each pass fills one column in each of four six-wide groups, 39-44, 45-50, 51-56 and 57-62:
    // for k = 2 these are columns 41, 47, 53 and 59, their captions and members ending in 2.
    for (int k = 0; k < 6; ++k) {
        const QString n = QString::number(k);
        d[39 + k] = {QStringLiteral("ТитГриф") + n,
                     {},
                     QStringLiteral("Stamp") + n,
                     QStringLiteral("Stamp") + n,
                     QStringLiteral("Stamp") + n};
        d[45 + k] = {QStringLiteral("ТитДолжн") + n,
                     {},
                     QStringLiteral("Post") + n,
                     QStringLiteral("Post") + n,
                     QStringLiteral("Post") + n};
        d[51 + k] = {QStringLiteral("ТитДолжнФам") + n,
                     {},
                     QStringLiteral("Postf") + n,
                     QStringLiteral("Postf") + n,
                     QStringLiteral("Postf") + n};
        d[57 + k] = {QStringLiteral("ТитДолжнДата") + n,
                     {},
                     QStringLiteral("Postd") + n,
                     QStringLiteral("Postd") + n,
                     QStringLiteral("Postd") + n};
    }
    return d;
}

} // namespace

const std::array<SpisColumnDef, kSpisColumnCount>& SpisColumnDefs()
{
    // Built on the first call only; C++ runs this initialisation once even with concurrent
    // callers.
    static const auto defs = BuildDefs();
    return defs;
}

QStringList SpisCaptions()
{
    QStringList out;
    for (const SpisColumnDef& d : SpisColumnDefs())
        out << d.caption;
    return out;
}

QString SpisLinkText(int row, int col)
{
    // 1-based R1C1 as given: SpisLinkText(4, 3) gives "=" + kSpisSheetName + "!R4C3".
    return QStringLiteral("=") + kSpisSheetName + QStringLiteral("!R") + QString::number(row) + QStringLiteral("C")
           + QString::number(col);
}

bool IsSpisLinkText(const QString& text)
{
    // No leading zeros and at most 7 row and 5 column digits, so toInt cannot overflow; "R0C1" and
    // "R01C1" fail.
    static const QRegularExpression re(QStringLiteral("^=?список!R([1-9][0-9]{0,6})C([1-9][0-9]{0,4})$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    return m.captured(1).toInt() <= kMaxRows && m.captured(2).toInt() <= kMaxCols;
}

QString SheetA1SubAddress(const QString& sheetName)
{
    QString quoted = sheetName;
    // Apostrophes are doubled before quoting: a sheet named It's gives 'It''s'!A1.
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QStringLiteral("'!A1");
}

} // namespace zk
