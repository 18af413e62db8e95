#pragma once
#include <QString>
#include <memory>
#include <vector>

#include "platform/spreadsheet/Style.h"
#include "platform/spreadsheet/Worksheet.h"

namespace zk {

class Application;

// Options of the last Find, which FindNext and a Find without LookAt reuse.
struct FindOptions {
    QString what;
    int lookAt = xl::xlPart;
    bool matchCase = false;
};

// A workbook: its sheets in order and the shared style records of all their cells.
class Workbook : public std::enable_shared_from_this<Workbook> {
public:
    explicit Workbook(Application* app = nullptr, QString name = QStringLiteral("Книга1"), int sheets = 1);
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    const QString& Name() const { return m_name; }
    void set_Name(const QString& name) { m_name = name; }
    const QString& FullName() const { return m_fullName; }
    void set_FullName(const QString& path) { m_fullName = path; }
    Application* Parent() const { return m_app; }
    // A workbook read from a file belongs to no application until one adopts it
    // (Application::WorkbooksAdopt); it is never moved from one application to another.
    void AttachTo(Application* app);
    StyleTable& Styles() { return m_styles; }
    // Size of the workbook's standard font (its Normal style), whose digit width is the unit
    // of the column widths when the file is opened or printed.
    double StandardFontSize() const { return m_standardFontSize; }
    void set_StandardFontSize(double points);
    const StyleTable& Styles() const { return m_styles; }
    // The workbook counts its date serials from 1904-01-01 (the Macintosh date system)
    // instead of 1899-12-30; the serials stay as stored, only their dates differ.
    bool Date1904() const { return m_date1904; }
    void set_Date1904(bool v) { m_date1904 = v; }

    // Worksheets, 1-based. A missing index or name fails with 9.
    int Count() const { return static_cast<int>(m_sheets.size()); }
    WorksheetPtr Worksheets(int index) const;
    WorksheetPtr Worksheets(const QString& name) const; // ignoring letter case
    WorksheetPtr FindSheet(const QString& name) const;  // nullptr when none
    const std::vector<WorksheetPtr>& SheetList() const { return m_sheets; }
    // A new sheet before `before`, else after `after`, else before the active sheet;
    // named "ЛистN" with the first free N. It becomes the active sheet.
    WorksheetPtr Add(const WorksheetPtr& before = nullptr, const WorksheetPtr& after = nullptr);
    WorksheetPtr ActiveSheet() const;
    void Activate();
    void Close();
    bool IsOpen() const { return m_open; }

    FindOptions& FindState();

    // Engine calls from the sheets.
    void CheckSheetName(const QString& name, const Worksheet* self) const; // 1004 when bad
    void ActivateSheet(Worksheet* sheet);
    void MoveSheet(Worksheet* sheet, Worksheet* before, Worksheet* after);
    void DeleteSheet(Worksheet* sheet);
    int IndexOf(const Worksheet* sheet) const;

private:
    QString NextSheetName() const;

    Application* m_app;
    QString m_name;
    QString m_fullName;
    StyleTable m_styles;
    std::vector<WorksheetPtr> m_sheets;
    Worksheet* m_active = nullptr;
    FindOptions m_find;
    bool m_open = true;
    double m_standardFontSize = 11;
    bool m_date1904 = false;
};

using WorkbookPtr = std::shared_ptr<Workbook>;

} // namespace zk
