#pragma once
#include <QString>
#include <memory>
#include <optional>

#include "platform/spreadsheet/Range.h"
#include "platform/spreadsheet/XlConstants.h"

namespace zk {

class Worksheet;

// Print settings of a sheet. Margins are in points.
class PageSetup {
public:
    explicit PageSetup(std::shared_ptr<Worksheet> ws) : m_ws(std::move(ws)) {}
    QString PrintArea() const;             // "$A$1:$Z$72", "" when none
    void set_PrintArea(const QString& a1); // "" clears it; a bad address fails with 1004
    double LeftMargin() const;
    void set_LeftMargin(double v) const;
    double RightMargin() const;
    void set_RightMargin(double v) const;
    double TopMargin() const;
    void set_TopMargin(double v) const;
    double BottomMargin() const;
    void set_BottomMargin(double v) const;
    double HeaderMargin() const;
    void set_HeaderMargin(double v) const;
    double FooterMargin() const;
    void set_FooterMargin(double v) const;
    bool CenterHorizontally() const;
    void set_CenterHorizontally(bool v) const;
    bool CenterVertically() const;
    void set_CenterVertically(bool v) const;
    int Orientation() const;
    void set_Orientation(int v) const; // xlPortrait, xlLandscape
    int PaperSize() const;
    void set_PaperSize(int v) const;  // xlPaperA4, xlPaperA3
    int Zoom() const;                 // 0: fit to pages
    void set_Zoom(int percent) const; // 10..400, or 0
    void set_FitToPagesWide(int v) const;
    void set_FitToPagesTall(int v) const;

private:
    std::shared_ptr<Worksheet> m_ws;
};

// A manual page break above a row.
class HPageBreak {
public:
    HPageBreak(std::shared_ptr<Worksheet> ws, int row) : m_ws(std::move(ws)), m_row(row) {}
    Range Location() const;
    void set_Location(const Range& cell);
    void DragOff(int direction, int regionIndex);
    void Delete();

private:
    std::shared_ptr<Worksheet> m_ws;
    int m_row;
};

class HPageBreaks {
public:
    explicit HPageBreaks(std::shared_ptr<Worksheet> ws) : m_ws(std::move(ws)) {}
    int Count() const;
    HPageBreak Item(int index) const;          // 1-based, top to bottom; 9 when missing
    HPageBreak Add(const Range& before) const; // a break above the range's first row

private:
    std::shared_ptr<Worksheet> m_ws;
};

// A picture on a sheet, addressed by name.
class Shape {
public:
    Shape(std::shared_ptr<Worksheet> ws, QString name) : m_ws(std::move(ws)), m_name(std::move(name)) {}
    QString Name() const { return m_name; }
    void set_Name(const QString& name);
    double Left() const;
    void set_Left(double v) const;
    double Top() const;
    void set_Top(double v) const;
    double Width() const;
    void set_Width(double v) const;
    double Height() const;
    void set_Height(double v) const;
    void Delete() const;

private:
    int IndexOrFail() const;
    std::shared_ptr<Worksheet> m_ws;
    QString m_name;
};

class Shapes {
public:
    explicit Shapes(std::shared_ptr<Worksheet> ws) : m_ws(std::move(ws)) {}
    int Count() const;
    Shape Item(int index) const;
    Shape Item(const QString& name) const; // 9 when missing
    // Embeds the picture file (linkToFile must be false, saveWithDocument true) stretched
    // to the rectangle given in points. A file that is missing or not a picture fails
    // with 1004.
    Shape AddPicture(const QString& fileName, bool linkToFile, bool saveWithDocument, double left, double top,
                     double width, double height) const;

private:
    std::shared_ptr<Worksheet> m_ws;
};

class Hyperlinks {
public:
    explicit Hyperlinks(std::shared_ptr<Worksheet> ws) : m_ws(std::move(ws)) {}
    int Count() const;
    // Puts a link on the anchor's first cell, which shows textToDisplay (or the address
    // when that is empty). subAddress is a place in the workbook: "'Лист'!A1".
    void Add(const Range& anchor, const QString& address, const QString& subAddress = {}, const QString& screenTip = {},
             const QString& textToDisplay = {}) const;
    void Delete() const;

private:
    std::shared_ptr<Worksheet> m_ws;
};

// The window of a sheet: its view settings.
class Window {
public:
    explicit Window(std::shared_ptr<Worksheet> ws) : m_ws(std::move(ws)) {}
    Worksheet& Sheet() const { return *m_ws; }
    bool FreezePanes() const;
    void set_FreezePanes(bool v) const; // freezes above and left of the selection
    bool DisplayZeros() const;
    void set_DisplayZeros(bool v) const;
    bool DisplayGridlines() const;
    void set_DisplayGridlines(bool v) const;
    bool DisplayHeadings() const;
    void set_DisplayHeadings(bool v) const;
    int View() const;
    void set_View(int v) const;
    int Zoom() const;
    void set_Zoom(int v) const;
    int ScrollRow() const;
    void set_ScrollRow(int v) const;
    int ScrollColumn() const;
    void set_ScrollColumn(int v) const;
    Range Selection() const;
    Range ActiveCell() const;

private:
    std::shared_ptr<Worksheet> m_ws;
};

} // namespace zk
