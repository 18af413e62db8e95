#include "session/ReferenceDataLogic.h"

#include "model/clsAttrComp.h"
#include "refdb/FailureRates.h"

#include <QHash>
#include <QSet>

namespace zk {

const QStringList& AttrListRowNames()
{
    static const QStringList rows{QStringLiteral("Название"),  QStringLiteral("Подтип"),
                                  QStringLiteral("Номинал"),   QStringLiteral("Пред. откл."),
                                  QStringLiteral("Доб. инф."), QStringLiteral("Документ"),
                                  QStringLiteral("Примечание")};
    return rows;
}

QString AttrListColumn(int row)
{
    static const QStringList columns{QStringLiteral("TIT"), QStringLiteral("STY"), QStringLiteral("VLU"),
                                     QStringLiteral("TLR"), QStringLiteral("ADI"), QStringLiteral("DCU"),
                                     QStringLiteral("NTE")};
    return row >= 0 && row < columns.size() ? columns[row] : QString();
}

QStringList AttrListEditor::Kinds() const
{
    if (!m_db)
        return {};
    return m_db->ExtractFromField(QStringLiteral("PCBCHARS"), QStringLiteral("CHR"));
}

void AttrListEditor::Show(const QString& kind, const QString& column)
{
    m_kind = kind;
    m_column = column;
    m_stored.clear();
    if (CanEdit() && m_db->RecordsCount(QStringLiteral("PCBCHARS"), QStringLiteral("CHR"), kind) > 0)
        m_stored = m_db->ByChar(column, kind);
}

QString AttrListEditor::StoredForm(const QString& typed)
{
    // A line separator (U+2028) is a character of a value like any other: the database keeps
    // it, and the box that takes the value refuses it with words, as the design cannot.
    QString text = typed;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(u'\r', u'\n')
        .replace(QChar::ParagraphSeparator, u'\n');
    return text.replace(u'\n', QStringLiteral("\r\n"));
}

bool AttrListEditor::Save(const QString& typed, const QString& cmpu, const QString& user)
{
    if (!IsEdited(typed))
        return false;
    const QString list = StoredForm(typed);
    const QString table = QStringLiteral("PCBCHARS");
    int rows = m_db->AttrListUpdate(table, m_kind, m_column, list, cmpu, user);
    if (rows == 0 && m_db->RecordIsInsert(table, QStringLiteral("CHR"), m_kind, cmpu, user) > 0)
        rows = m_db->AttrListUpdate(table, m_kind, m_column, list, cmpu, user);
    if (rows <= 0)
        return false;
    m_stored = list;
    return true;
}

std::vector<FailureRateRow> FailureRateRows(const std::vector<std::unique_ptr<clsAttrComp>>& comps,
                                            const clsPCADMSEDB::Table& properties, const BlankSettings& blanks)
{
    // The first non-empty rate of each key.
    QHash<QString, QString> rates;
    for (const QStringList& row : properties)
        if (row.size() > 33 && !row.at(33).isEmpty() && !rates.contains(row.at(0)))
            rates.insert(row.at(0), row.at(33));

    std::vector<FailureRateRow> result;
    QSet<QString> keys;
    for (const auto& comp : comps) {
        if (!comp || comp->aTitle().isEmpty() || comp->aTitle() == u"No Title")
            continue;
        for (const QString& vn : comp->arrVarNums()) {
            FailureRateRow row;
            row.name = comp->NaimForListView(vn, blanks);
            row.key = FailureRateKey(row.name);
            if (keys.contains(row.key))
                continue;
            keys.insert(row.key);
            const auto rate = rates.constFind(row.key);
            row.known = rate != rates.cend();
            row.rate = row.known ? *rate : QStringLiteral("?");
            result.push_back(std::move(row));
        }
    }
    return result;
}

FailureRateEdit StoreFailureRate(clsPCADMSEDB* db, const QString& key, const QString& typed, const QString& cmpu,
                                 const QString& user)
{
    const FailureRateInput input = FailureRateFromInput(typed);
    FailureRateEdit edit{input.text, false, input.refusal};
    if (input.store && db)
        edit.stored = db->FailureRateUpdate(key, input.text, cmpu, user) > 0;
    return edit;
}

bool FailureRateLoginNeeded(bool loginPassed, const QString& databaseFile)
{
    return !loginPassed && databaseFile.compare(clsPCADMSEDB::kDatabaseName, Qt::CaseInsensitive) == 0;
}

QString LoginUnusableText(const QString& why, const QString& program)
{
    return QStringLiteral("Интенсивности отказов в базе %1 изменять нельзя: пароль входа не настроен (%2).\r\n"
                          "Администратор задаёт пароль командой\r\n"
                          "sudo %3 --set-login-phrase")
        .arg(clsPCADMSEDB::kDatabaseName, why, program);
}

} // namespace zk
