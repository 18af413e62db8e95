#include "model/DocProps.h"

namespace zk {

QString DocPropsTable::Text(int column, int row) const
{
    if (column < 0 || column > 1 || row < 0 || row >= RowCount())
        return {};
    return m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

void DocPropsTable::SetText(int column, int row, const QString& text)
{
    if (column < 0 || column > 1 || row < 0 || row >= RowCount())
        return;
    m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)] = text;
}

const std::array<DocPropsRow, kDocPropsRows>& DocPropsRows()
{
    static const std::array<DocPropsRow, kDocPropsRows> rows{{
        {QStringLiteral("Проект"), QStringLiteral("aProj"), QStringLiteral("PROJ")},
        {QStringLiteral("Перв. примен."), QStringLiteral("aPerv"), QStringLiteral("PERV")},
        {QStringLiteral("Справ. №"), QStringLiteral("aSpra"), QStringLiteral("SPRA")},
        {},
        {QStringLiteral("Разраб."), QStringLiteral("aDesi"), QStringLiteral("DESI")},
        {QStringLiteral("Пров."), QStringLiteral("aChec"), QStringLiteral("CHEC")},
        {QStringLiteral("Доб. поле"), QStringLiteral("aAddb"), QStringLiteral("ADDB")},
        {QStringLiteral("Доб. фам."), QStringLiteral("aAddf"), QStringLiteral("ADDF")},
        {QStringLiteral("Н. контр."), QStringLiteral("aNcon"), QStringLiteral("NCON")},
        {QStringLiteral("Утв."), QStringLiteral("aAppr"), QStringLiteral("APPR")},
        {},
        {QStringLiteral("Обозначение ЛУ"), QStringLiteral("ObozLU"), QStringLiteral("OBLU")},
        {QStringLiteral("Обозначение"), QStringLiteral("aOboz"), QStringLiteral("OBOZ")},
        {QStringLiteral("Наименование"), QStringLiteral("aNaim"), QStringLiteral("NAIM")},
        {},
        {QStringLiteral("Лит."), QStringLiteral("aLite"), QStringLiteral("LITE")},
        {QStringLiteral("Организация"), QStringLiteral("aFirm"), QStringLiteral("FIRM")},
        {},
        {QStringLiteral("Изм."), QStringLiteral("aIzme"), QStringLiteral("IZME")},
        {QStringLiteral("Лист"), QStringLiteral("aIzml"), QStringLiteral("IZML")},
        {QStringLiteral("№ докум."), QStringLiteral("aNdoc"), QStringLiteral("NDOC")},
        {},
        {QStringLiteral("Инв. № подл."), QStringLiteral("aInpo"), QStringLiteral("INPO")},
        {QStringLiteral("Вз. инв. №"), QStringLiteral("aInvz"), QStringLiteral("INVZ")},
        {QStringLiteral("Инв. № дубл."), QStringLiteral("aIndu"), QStringLiteral("INDU")},
        {},
        {QStringLiteral("Утв. литеры"), QStringLiteral("aAlit"), QStringLiteral("ALIT")},
        {QStringLiteral("Утв. документации"), QStringLiteral("aAdoc"), QStringLiteral("ADOC")},
        {QStringLiteral("Индекс заказчика"), QStringLiteral("aIcus"), QStringLiteral("ICUS")},
    }};
    return rows;
}

const std::array<TitPropsRow, kTitPropsRows>& TitPropsRows()
{
    static const std::array<TitPropsRow, kTitPropsRows> rows{{
        {QStringLiteral("УТВЕРЖДАЮ"), QStringLiteral("TitAppr")},
        {QStringLiteral("СОГЛАСОВАНО"), QStringLiteral("TitAgre")},
        {QStringLiteral("Нач. подразделения"), QStringLiteral("TitHead")},
        {QStringLiteral("Нач. подразделения надежности"), QStringLiteral("TitReli")},
    }};
    return rows;
}

void FillDocPropsCaptions(DocProps& props)
{
    props.garrDocProps = DocPropsTable(kDocPropsRows);
    props.garrTitProps = DocPropsTable(kTitPropsRows);
    for (int r = 0; r < kTitPropsRows; ++r)
        props.garrTitProps.SetText(0, r, TitPropsRows()[static_cast<size_t>(r)].header);
    for (int r = 0; r < kDocPropsRows; ++r)
        props.garrDocProps.SetText(0, r, DocPropsRows()[static_cast<size_t>(r)].caption);
}

} // namespace zk
