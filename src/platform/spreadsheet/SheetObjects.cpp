/*
 * Implements the worksheet-facing objects for page setup, manual horizontal page breaks, pictures
 * (shapes), hyperlinks and the window view. Each object keeps a handle to its worksheet, m_ws, and
 * reads or writes the sheet's stored data directly: PageSetupInfo, ManualBreaks, PictureList,
 * HyperlinkList and View. Changes therefore take effect at once. Most setters check their input
 * first and throw SheetError (1004 through Fail, 9 for a missing item) before touching state.
 * Shapes are held by name, not by index, so each call looks the picture up again and fails with 9
 * once it is gone.
 */
#include "platform/spreadsheet/SheetObjects.h"

#include <QFile>
#include <QImageReader>
#include <QBuffer>

#include "platform/spreadsheet/SheetError.h"
#include "platform/spreadsheet/Worksheet.h"

namespace zk {

namespace {
// Upper bound on a picture file: 64 × 1024 × 1024 bytes, checked before the file is read into
// memory.
constexpr qint64 kMaxPictureBytes = 64LL * 1024 * 1024;

void CheckMargin(double v)
{
    // 49 * 72 = 3528 points, that is 49 inches at 72 points per inch. Zero is accepted.
    if (v < 0 || v > 49 * 72)
        sheeterr::Fail(QStringLiteral("Недопустимое поле страницы: %1").arg(v));
}
} // namespace

// ---- PageSetup ---------------------------------------------------------------------------

QString PageSetup::PrintArea() const
{
    // Each area's A1 address is joined with ','. With no print area the result is an empty string.
    QStringList parts;
    for (const Area& a : m_ws->PageSetupInfo().printArea)
        parts << AreaAddressA1(a);
    return parts.join(u',');
}

void PageSetup::set_PrintArea(const QString& a1)
{
    // An empty text clears the print area instead of being parsed.
    if (a1.isEmpty()) {
        m_ws->PageSetupInfo().printArea.clear();
        return;
    }
    // The whole text must parse. The print area is assigned only after the check, so a rejected
    // text keeps the old areas.
    auto areas = ParseA1Areas(a1);
    if (!areas)
        sheeterr::Fail(QStringLiteral("Неверная область печати: %1").arg(a1));
    m_ws->PageSetupInfo().printArea = *areas;
}

// Expands to a getter and a setter for one margin field. The setter calls CheckMargin before
// storing, so an out-of-range value fails with 1004 and the field keeps its value.
#define ZK_MARGIN(Name, field)                                                                                         \
    double PageSetup::Name() const { return m_ws->PageSetupInfo().field; }                                             \
    void PageSetup::set_##Name(double v) const                                                                         \
    {                                                                                                                  \
        CheckMargin(v);                                                                                                \
        m_ws->PageSetupInfo().field = v;                                                                               \
    }
ZK_MARGIN(LeftMargin, leftMargin)
ZK_MARGIN(RightMargin, rightMargin)
ZK_MARGIN(TopMargin, topMargin)
ZK_MARGIN(BottomMargin, bottomMargin)
ZK_MARGIN(HeaderMargin, headerMargin)
ZK_MARGIN(FooterMargin, footerMargin)

bool PageSetup::CenterHorizontally() const { return m_ws->PageSetupInfo().centerHorizontally; }
void PageSetup::set_CenterHorizontally(bool v) const { m_ws->PageSetupInfo().centerHorizontally = v; }
bool PageSetup::CenterVertically() const { return m_ws->PageSetupInfo().centerVertically; }
void PageSetup::set_CenterVertically(bool v) const { m_ws->PageSetupInfo().centerVertically = v; }
int PageSetup::Orientation() const { return m_ws->PageSetupInfo().orientation; }
void PageSetup::set_Orientation(int v) const
{
    if (v != xl::xlPortrait && v != xl::xlLandscape)
        sheeterr::Fail(QStringLiteral("Недопустимая ориентация страницы: %1").arg(v));
    m_ws->PageSetupInfo().orientation = v;
}
int PageSetup::PaperSize() const { return m_ws->PageSetupInfo().paperSize; }
void PageSetup::set_PaperSize(int v) const
{
    // Paper size codes 1..118 pass; e.g. 0 or 119 fail with 1004.
    if (v < 1 || v > 118)
        sheeterr::Fail(QStringLiteral("Недопустимый размер бумаги: %1").arg(v));
    m_ws->PageSetupInfo().paperSize = v;
}
int PageSetup::Zoom() const { return m_ws->PageSetupInfo().zoom; }
void PageSetup::set_Zoom(int percent) const
{
    // Zero passes as well as 10..400; e.g. 5 and 401 fail, while 0 and 100 are stored.
    if (percent != 0 && (percent < 10 || percent > 400))
        sheeterr::Fail(QStringLiteral("Недопустимый масштаб печати: %1").arg(percent));
    m_ws->PageSetupInfo().zoom = percent;
}
// The fit-to-pages counts are stored without a range check.
void PageSetup::set_FitToPagesWide(int v) const { m_ws->PageSetupInfo().fitToPagesWide = v; }
void PageSetup::set_FitToPagesTall(int v) const { m_ws->PageSetupInfo().fitToPagesTall = v; }

// ---- Page breaks -------------------------------------------------------------------------

Range HPageBreak::Location() const { return m_ws->Cells(m_row, 1); }

// The new row is read before the old break is removed. A cell whose row cannot be read therefore
// throws with the break list untouched. m_row is updated last, so later calls act on the new row.
void HPageBreak::set_Location(const Range& cell)
{
    const int row = cell.Row();
    m_ws->RemoveBreak(m_row);
    m_ws->AddBreak(row);
    m_row = row;
}

// Both drag coordinates are ignored; dragging a break off simply deletes it.
void HPageBreak::DragOff(int, int) { Delete(); }

void HPageBreak::Delete() { m_ws->RemoveBreak(m_row); }

int HPageBreaks::Count() const { return static_cast<int>(m_ws->ManualBreaks().size()); }

HPageBreak HPageBreaks::Item(int index) const
{
    const auto& b = m_ws->ManualBreaks();
    // The index is 1-based: 0 and Count()+1 fail with 9.
    if (index < 1 || index > static_cast<int>(b.size()))
        sheeterr::Throw(sheeterr::kSubscriptOutOfRange, QStringLiteral("Нет разрыва страницы с номером %1").arg(index));
    // The break object holds only its row, copied from the list at this moment.
    return HPageBreak(m_ws, b[index - 1]);
}

HPageBreak HPageBreaks::Add(const Range& before) const
{
    // The break goes at the top row of the range's first area.
    m_ws->AddBreak(before.Row());
    return HPageBreak(m_ws, before.Row());
}

// ---- Shapes ------------------------------------------------------------------------------

int Shape::IndexOrFail() const
{
    // A negative index from the lookup means the name is not on the sheet.
    const int i = m_ws->PictureIndex(m_name);
    if (i < 0)
        sheeterr::Throw(sheeterr::kSubscriptOutOfRange, QStringLiteral("Нет рисунка с именем \"%1\"").arg(m_name));
    return i;
}

void Shape::set_Name(const QString& name)
{
    // An empty name is rejected before the picture is looked up.
    if (name.isEmpty())
        sheeterr::Fail(QStringLiteral("Пустое имя рисунка"));
    // The rename happens before m_name changes, so a missing picture (9) leaves this object on its
    // old name.
    m_ws->RenamePicture(IndexOrFail(), name);
    m_name = name;
}

// Left and Top are computed by the worksheet from the stored picture; Width and Height are the
// stored fields.
double Shape::Left() const { return m_ws->PictureLeft(m_ws->PictureList()[IndexOrFail()]); }
double Shape::Top() const { return m_ws->PictureTop(m_ws->PictureList()[IndexOrFail()]); }
double Shape::Width() const { return m_ws->PictureList()[IndexOrFail()].width; }
double Shape::Height() const { return m_ws->PictureList()[IndexOrFail()].height; }

void Shape::set_Left(double v) const
{
    // PictureList is exposed const, so the setter casts it away to change the stored entry in
    // place. The other coordinate is read back so that only one of them moves.
    auto& p = const_cast<PictureData&>(m_ws->PictureList()[IndexOrFail()]);
    m_ws->PlacePicture(p, v, m_ws->PictureTop(p));
}
void Shape::set_Top(double v) const
{
    auto& p = const_cast<PictureData&>(m_ws->PictureList()[IndexOrFail()]);
    m_ws->PlacePicture(p, m_ws->PictureLeft(p), v);
}
void Shape::set_Width(double v) const
{
    // A negative size fails with 1004; zero is accepted.
    if (v < 0)
        sheeterr::Fail(QStringLiteral("Недопустимый размер рисунка"));
    const_cast<PictureData&>(m_ws->PictureList()[IndexOrFail()]).width = v;
}
void Shape::set_Height(double v) const
{
    if (v < 0)
        sheeterr::Fail(QStringLiteral("Недопустимый размер рисунка"));
    const_cast<PictureData&>(m_ws->PictureList()[IndexOrFail()]).height = v;
}

void Shape::Delete() const { m_ws->DeletePicture(IndexOrFail()); }

int Shapes::Count() const { return static_cast<int>(m_ws->PictureList().size()); }

Shape Shapes::Item(int index) const
{
    const auto& p = m_ws->PictureList();
    if (index < 1 || index > static_cast<int>(p.size()))
        sheeterr::Throw(sheeterr::kSubscriptOutOfRange, QStringLiteral("Нет рисунка с номером %1").arg(index));
    // The handle is by name, so it still finds the picture if its position in the list changes.
    return Shape(m_ws, p[index - 1].name);
}

Shape Shapes::Item(const QString& name) const
{
    const int i = m_ws->PictureIndex(name);
    if (i < 0)
        sheeterr::Throw(sheeterr::kSubscriptOutOfRange, QStringLiteral("Нет рисунка с именем \"%1\"").arg(name));
    // The handle takes the list entry's name rather than the argument.
    return Shape(m_ws, m_ws->PictureList()[i].name);
}

Shape Shapes::AddPicture(const QString& fileName, bool linkToFile, bool saveWithDocument, double left, double top,
                         double width, double height) const
{
    // Only embedded pictures are accepted: linkToFile must be false and saveWithDocument true.
    if (linkToFile || !saveWithDocument)
        sheeterr::Fail(QStringLiteral("Рисунок может быть только внедрен в книгу"));
    if (width < 0 || height < 0)
        sheeterr::Fail(QStringLiteral("Недопустимый размер рисунка"));
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        sheeterr::Fail(QStringLiteral("Не удается открыть файл рисунка: %1").arg(fileName));
    if (f.size() > kMaxPictureBytes)
        sheeterr::Fail(QStringLiteral("Файл рисунка слишком велик: %1").arg(fileName));
    PictureData p;
    p.data = f.readAll();
    // The bytes are probed from memory through a QBuffer. The format is therefore detected from
    // the content, not from the file name.
    QBuffer buf(&p.data);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf);
    const QByteArray fmt = reader.format();
    const QSize size = reader.size();
    static const QList<QByteArray> kFormats = {"png", "jpeg", "jpg", "bmp", "gif"};
    // Only the listed formats with a readable size pass; e.g. a text file named .png has no
    // detected format and fails with 1004.
    if (!kFormats.contains(fmt) || !size.isValid())
        sheeterr::Fail(QStringLiteral("Файл не является рисунком: %1").arg(fileName));
    // "jpg" is stored as "jpeg", so both spellings end up with one format name.
    p.format = QString::fromLatin1(fmt == "jpg" ? QByteArray("jpeg") : fmt);
    p.pixelWidth = size.width();
    p.pixelHeight = size.height();
    // The caller's sizes are stored as given, separately from the pixel size read from the image.
    p.width = width;
    p.height = height;
    // The position is set on the local copy before it is added. The returned reference supplies
    // the name the entry has once it is in the worksheet's list.
    m_ws->PlacePicture(p, left, top);
    PictureData& added = m_ws->AddPicture(std::move(p));
    return Shape(m_ws, added.name);
}

// ---- Hyperlinks --------------------------------------------------------------------------

int Hyperlinks::Count() const { return static_cast<int>(m_ws->HyperlinkList().size()); }

void Hyperlinks::Add(const Range& anchor, const QString& address, const QString& subAddress, const QString& screenTip,
                     const QString& textToDisplay) const
{
    // The anchor's sheet is compared by object address with this collection's sheet.
    if (&anchor.Parent() != m_ws.get())
        sheeterr::Fail(QStringLiteral("Ссылка на ячейку другого листа"));
    const Area& a = anchor.First();
    // Only the anchor's top-left cell gets the link, even when the range is larger.
    HyperlinkData h{Area{a.r1, a.c1, a.r1, a.c1}, address, subAddress, screenTip, textToDisplay};
    QString shown = textToDisplay;
    // The shown text falls back to the address, then to the sub-address. E.g. empty textToDisplay
    // and address with subAddress "Sheet2!A1" show "Sheet2!A1".
    if (shown.isEmpty())
        shown = address.isEmpty() ? subAddress : address;
    m_ws->AddHyperlink(h);
    // The cell shows the link as a link does: its text, underlined, in blue.
    const Range cell = m_ws->Cells(a.r1, a.c1);
    m_ws->SetValue(a.r1, a.c1, CellValue::FromText(shown), false);
    cell.ChangeStyle([](Style& s) {
        s.underline = xl::xlUnderlineStyleSingle;
        s.fontColor = ColorSpec{ColorSpec::Rgb, 0x0000FF};
    });
}

// The area passed spans the whole grid, 1..kMaxRows by 1..kMaxCols.
void Hyperlinks::Delete() const { m_ws->RemoveHyperlinks(Area{1, 1, kMaxRows, kMaxCols}); }

// ---- Window ------------------------------------------------------------------------------

bool Window::FreezePanes() const { return m_ws->View().frozenRows > 0 || m_ws->View().frozenCols > 0; }

void Window::set_FreezePanes(bool v) const
{
    SheetViewData& view = m_ws->View();
    if (!v) {
        view.frozenRows = view.frozenCols = 0;
        return;
    }
    // Freezing is taken from the first selected area's top-left cell: the rows above it and the
    // columns left of it freeze. E.g. a selection at C3 freezes 2 rows and 2 columns. A
    // whole-column selection at B freezes 0 rows and 1 column.
    const Area& sel = view.selection.empty() ? Area{} : view.selection.front();
    view.frozenRows = sel.WholeColumns() ? 0 : sel.r1 - 1;
    view.frozenCols = sel.WholeRows() ? 0 : sel.c1 - 1;
}

bool Window::DisplayZeros() const { return m_ws->View().displayZeros; }
void Window::set_DisplayZeros(bool v) const { m_ws->View().displayZeros = v; }
bool Window::DisplayGridlines() const { return m_ws->View().displayGridlines; }
void Window::set_DisplayGridlines(bool v) const { m_ws->View().displayGridlines = v; }
bool Window::DisplayHeadings() const { return m_ws->View().displayHeadings; }
void Window::set_DisplayHeadings(bool v) const { m_ws->View().displayHeadings = v; }
int Window::View() const { return m_ws->View().view; }
void Window::set_View(int v) const
{
    // Only the three view modes are accepted; any other value fails with 1004.
    if (v != xl::xlNormalView && v != xl::xlPageBreakPreview && v != xl::xlPageLayoutView)
        sheeterr::Fail(QStringLiteral("Недопустимый режим просмотра: %1").arg(v));
    m_ws->View().view = v;
}
int Window::Zoom() const { return m_ws->View().zoom; }
void Window::set_Zoom(int v) const
{
    // Unlike the page setup zoom, 0 is rejected here; only 10..400 pass.
    if (v < 10 || v > 400)
        sheeterr::Fail(QStringLiteral("Недопустимый масштаб: %1").arg(v));
    m_ws->View().zoom = v;
}
int Window::ScrollRow() const { return m_ws->View().scrollRow; }
void Window::set_ScrollRow(int v) const
{
    // The scroll row is 1-based and must lie within the sheet, 1..kMaxRows.
    if (v < 1 || v > kMaxRows)
        sheeterr::Fail(QStringLiteral("Строка вне листа: %1").arg(v));
    m_ws->View().scrollRow = v;
}
int Window::ScrollColumn() const { return m_ws->View().scrollColumn; }
void Window::set_ScrollColumn(int v) const
{
    if (v < 1 || v > kMaxCols)
        sheeterr::Fail(QStringLiteral("Столбец вне листа: %1").arg(v));
    m_ws->View().scrollColumn = v;
}
// The selection comes back as a range over the stored selection areas in cells counting mode.
Range Window::Selection() const { return Range(m_ws.get(), m_ws->View().selection); }
// The active cell is built from the stored row and column of the view.
Range Window::ActiveCell() const { return m_ws->Cells(m_ws->View().activeRow, m_ws->View().activeCol); }

} // namespace zk
