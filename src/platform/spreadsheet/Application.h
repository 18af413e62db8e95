#pragma once
#include <QString>
#include <memory>
#include <vector>

#include "platform/spreadsheet/Range.h"
#include "platform/spreadsheet/SheetObjects.h"
#include "platform/spreadsheet/Workbook.h"

namespace zk {

// The spreadsheet application of this process: its open workbooks, the active workbook
// and sheet, and the flags the program sets around long work (kept, with no effect).
class Application {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // A new workbook of SheetsInNewWorkbook sheets, named "КнигаN"; it becomes active.
    WorkbookPtr WorkbooksAdd();
    // Takes a workbook made elsewhere (a loaded file) into the application; active. One that
    // belongs to another application fails.
    WorkbookPtr WorkbooksAdopt(const WorkbookPtr& book);
    int WorkbooksCount() const { return static_cast<int>(m_books.size()); }
    WorkbookPtr Workbooks(int index) const;           // 9 when missing
    WorkbookPtr Workbooks(const QString& name) const; // 9 when missing; ignoring case
    WorkbookPtr ActiveWorkbook() const;               // nullptr: none open
    WorksheetPtr ActiveSheet() const;                 // nullptr: none
    zk::Window ActiveWindow() const;                  // 91 when no workbook is open
    Range Selection() const;
    // A range of the active sheet, or of the named one: "A5", "'Лист 1'!A1:B2".
    Range GetRange(const QString& address) const;

    int Calculation() const { return m_calculation; }
    void set_Calculation(int v) { m_calculation = v; }
    bool ScreenUpdating() const { return m_screenUpdating; }
    void set_ScreenUpdating(bool v) { m_screenUpdating = v; }
    bool DisplayAlerts() const { return m_displayAlerts; }
    void set_DisplayAlerts(bool v) { m_displayAlerts = v; }
    int SheetsInNewWorkbook() const { return m_sheetsInNew; }
    void set_SheetsInNewWorkbook(int v);

    static double InchesToPoints(double inches) { return inches * 72.0; }
    static double CentimetersToPoints(double cm) { return cm * 72.0 / 2.54; }

    FindOptions& FindState() { return m_find; }

    // Called by workbooks.
    void ActivateWorkbook(Workbook* book);
    void ForgetWorkbook(Workbook* book);

private:
    std::vector<WorkbookPtr> m_books;
    Workbook* m_active = nullptr;
    int m_bookSerial = 0;
    int m_calculation = xl::xlCalculationAutomatic;
    bool m_screenUpdating = true;
    bool m_displayAlerts = true;
    int m_sheetsInNew = 1;
    FindOptions m_find;
};

} // namespace zk
