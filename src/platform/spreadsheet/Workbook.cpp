#include "platform/spreadsheet/Workbook.h"

#include <algorithm>

#include "platform/spreadsheet/Application.h"
#include "platform/spreadsheet/Formula.h"
#include "platform/spreadsheet/SheetError.h"
#include "platform/text/TextRules.h"

namespace zk {

Workbook::Workbook(Application* app, QString name, int sheets) : m_app(app), m_name(std::move(name))
{
    for (int i = 0; i < std::max(1, sheets); ++i) {
        auto ws = std::make_shared<Worksheet>(this, NextSheetName());
        m_sheets.push_back(ws);
    }
    m_active = m_sheets.front().get();
}

Workbook::~Workbook()
{
    for (auto& s : m_sheets)
        s->Detach();
}

QString Workbook::NextSheetName() const
{
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("Лист%1").arg(n);
        if (!FindSheet(name))
            return name;
    }
}

void Workbook::AttachTo(Application* app)
{
    if (m_app && m_app != app)
        sheeterr::Fail(QStringLiteral("Книга принадлежит другому приложению"));
    m_app = app;
}

WorksheetPtr Workbook::Worksheets(int index) const
{
    if (index < 1 || index > Count())
        sheeterr::Throw(sheeterr::kSubscriptOutOfRange, QStringLiteral("Нет листа с номером %1").arg(index));
    return m_sheets[index - 1];
}

WorksheetPtr Workbook::Worksheets(const QString& name) const
{
    auto ws = FindSheet(name);
    if (!ws)
        sheeterr::Throw(sheeterr::kSubscriptOutOfRange, QStringLiteral("Нет листа с именем \"%1\"").arg(name));
    return ws;
}

WorksheetPtr Workbook::FindSheet(const QString& name) const
{
    for (const auto& s : m_sheets)
        if (TextEqualsNoCase(s->Name(), name))
            return s;
    return nullptr;
}

void Workbook::CheckSheetName(const QString& name, const Worksheet* self) const
{
    static const QString kForbidden = QStringLiteral(":\\/?*[]");
    bool ok = !name.isEmpty() && name.size() <= 31 && !name.startsWith(u'\'') && !name.endsWith(u'\'');
    for (QChar ch : name)
        if (kForbidden.contains(ch))
            ok = false;
    if (!ok)
        sheeterr::Fail(QStringLiteral("Недопустимое имя листа: \"%1\"").arg(name));
    for (const auto& s : m_sheets)
        if (s.get() != self && TextEqualsNoCase(s->Name(), name))
            sheeterr::Fail(QStringLiteral("Имя листа \"%1\" уже занято").arg(name));
}

WorksheetPtr Workbook::Add(const WorksheetPtr& before, const WorksheetPtr& after)
{
    if (!m_open)
        sheeterr::Throw(sheeterr::kObjectRequired, QStringLiteral("Книга закрыта"));
    auto ws = std::make_shared<Worksheet>(this, NextSheetName());
    int pos = IndexOf(m_active) - 1;
    if (before) {
        pos = IndexOf(before.get()) - 1;
    } else if (after) {
        pos = IndexOf(after.get());
    }
    if (pos < 0 || pos > Count())
        sheeterr::Fail(QStringLiteral("Лист из другой книги"));
    m_sheets.insert(m_sheets.begin() + pos, ws);
    m_active = ws.get();
    return ws;
}

WorksheetPtr Workbook::ActiveSheet() const
{
    for (const auto& s : m_sheets)
        if (s.get() == m_active)
            return s;
    return m_sheets.empty() ? nullptr : m_sheets.front();
}

void Workbook::Activate()
{
    if (m_app)
        m_app->ActivateWorkbook(this);
}

void Workbook::Close()
{
    if (!m_open)
        return;
    m_open = false;
    for (auto& s : m_sheets)
        s->Detach();
    if (m_app)
        m_app->ForgetWorkbook(this);
}

FindOptions& Workbook::FindState() { return m_app ? m_app->FindState() : m_find; }

int Workbook::IndexOf(const Worksheet* sheet) const
{
    for (size_t i = 0; i < m_sheets.size(); ++i)
        if (m_sheets[i].get() == sheet)
            return static_cast<int>(i) + 1;
    return 0;
}

void Workbook::ActivateSheet(Worksheet* sheet)
{
    m_active = sheet;
    Activate();
}

void Workbook::MoveSheet(Worksheet* sheet, Worksheet* before, Worksheet* after)
{
    const int from = IndexOf(sheet) - 1;
    if (from < 0 || (before && !IndexOf(before)) || (after && !IndexOf(after)))
        sheeterr::Fail(QStringLiteral("Лист из другой книги"));
    if (before == sheet || after == sheet)
        return;
    WorksheetPtr keep = m_sheets[from];
    m_sheets.erase(m_sheets.begin() + from);
    int pos = static_cast<int>(m_sheets.size());
    if (before)
        pos = IndexOf(before) - 1;
    else if (after)
        pos = IndexOf(after);
    m_sheets.insert(m_sheets.begin() + pos, keep);
}

void Workbook::DeleteSheet(Worksheet* sheet)
{
    const int idx = IndexOf(sheet) - 1;
    if (idx < 0)
        return;
    if (m_sheets.size() == 1)
        sheeterr::Fail(QStringLiteral("Книга должна содержать хотя бы один видимый лист"));
    WorksheetPtr keep = m_sheets[idx];
    m_sheets.erase(m_sheets.begin() + idx);
    // References into the deleted sheet show #REF!.
    for (const auto& host : m_sheets)
        for (Formula* f : host->FormulaSet())
            f->ForEachRef([&](FormulaRef& r) {
                if (r.sheet == sheet) {
                    r.invalid = true;
                    r.sheet = nullptr;
                }
            });
    if (m_active == sheet)
        m_active = m_sheets[std::min<size_t>(idx, m_sheets.size() - 1)].get();
    keep->Detach();
}

void Workbook::set_StandardFontSize(double points)
{
    if (!(points >= 1 && points <= 409))
        sheeterr::Fail(QStringLiteral("Недопустимый размер шрифта: %1").arg(points));
    m_standardFontSize = points;
}

} // namespace zk
