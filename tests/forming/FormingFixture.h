#pragma once
#include "SheetDump.h"

#include "forming/FormingValues.h"
#include "forming/clsKalvexForming.h"
#include "model/clsAttDoc.h"
#include "platform/desktop/ScriptedPrompter.h"
#include "platform/spreadsheet/Worksheet.h"
#include "platform/xlsx/XlsxReader.h"
#include "platform/xlsx/XlsxWriter.h"
#include "support/BookFixture.h"

#include <QColor>
#include <QDir>
#include <QImage>

namespace zk::test {

// A formatter with page forming on a fresh application; boxes go to a scripted prompter.
class FormingTest : public BookTest {
protected:
    FormingTest() : kalvex(prompter) {}

    // An opaque logo of one colour, saved as "logo.png" in `folder`; its path, or an empty
    // text when it could not be saved.
    static QString SaveLogo(const QString& folder, int width, int height, const QColor& colour)
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(colour);
        const QString file = QDir(folder).filePath(QStringLiteral("logo.png"));
        return picture.save(file, "PNG") ? file : QString();
    }

    // An editable list of elements (no zone column) with n content rows.
    void FillListOfElements(int n, bool withGost = false)
    {
        kalvex.DocumentBlank(ws, ds::PE_EDIT, 10, false);
        for (int i = 0; i < n; ++i) {
            const int r = 2 + i;
            ws->Cells(r, 1).set_Value(QStringLiteral("R%1").arg(i + 1));
            ws->Cells(r, 2).set_Value(withGost && i % 7 < 2 ? QStringLiteral("Лист ГОСТ 19903-74 строка %1").arg(i + 1)
                                                            : QStringLiteral("Резистор С2-33Н-0,25-%1 кОм").arg(i + 1));
            ws->Cells(r, 3).set_Value(1);
        }
    }

    // An editable purchased-items list of n content rows: items of three rows each, two
    // uses and the total of both ("всего" alone), so totals follow another "всего" value.
    void FillPurchasedItems(int n)
    {
        kalvex.DocumentBlank(ws, ds::VPA_EDIT, 10, false);
        for (int i = 0; i < n; ++i) {
            const int r = 3 + i, item = i / 3 + 1;
            switch (i % 3) {
            case 0:
                ws->Cells(r, 2).set_Value(QStringLiteral("Микросхема К1533ЛА3-%1").arg(item));
                ws->Cells(r, 3).set_Value(QStringLiteral("6331%1").arg(item, 3, 10, QLatin1Char('0')));
                ws->Cells(r, 4).set_Value(QStringLiteral("бК0.347.364 ТУ"));
                ws->Cells(r, 5).set_Value(QStringLiteral("АО \"Поставщик\""));
                ws->Cells(r, 6).set_Value(QStringLiteral("АБВГ.468332.001"));
                ws->Cells(r, 7).set_Value(2);
                ws->Cells(r, 10).set_Value(2);
                break;
            case 1:
                ws->Cells(r, 6).set_Value(QStringLiteral("АБВГ.468332.002"));
                ws->Cells(r, 7).set_Value(item % 4 + 1);
                ws->Cells(r, 10).set_Value(item % 4 + 1);
                break;
            default:
                ws->Cells(r, 10).set_Value(item % 4 + 3);
            }
        }
    }

    // An editable group specification of ten variants with n content rows.
    void FillGroupSpecification(int n)
    {
        kalvex.DocumentBlank(ws, ds::SPB_EDIT, 10, false);
        kalvex.ColumnsWidthAndHead_SPB(true, 10);
        for (int k = 1; k <= 10; ++k)
            ws->Cells(2, 5 + k).set_Value(k == 1 ? QStringLiteral("-") : QStringLiteral("0%1").arg(k - 1));
        for (int i = 0; i < n; ++i) {
            ws->Rows(5 + i).set_RowHeight(26);
            ws->Cells(5 + i, 4).set_Value(QStringLiteral("АБВГ.758%1").arg(100 + i));
            ws->Cells(5 + i, 5).set_Value(QStringLiteral("Плата %1").arg(i + 1));
            ws->Cells(5 + i, 6).set_Value(1);
        }
    }

    // A record with every title-block text filled.
    static clsAttDoc Record()
    {
        clsAttDoc d;
        d.set_aOboz(QStringLiteral("АБВГ.468332.001ПЭ3"));
        d.set_aNaim(QStringLiteral("Модуль питания\r\nПеречень элементов"));
        d.set_aFirm(QStringLiteral("ООО \"Зорвик\""));
        d.set_aDesi(QStringLiteral("Иванов"));
        d.set_aDesd(QStringLiteral("01.02.26"));
        d.set_aChec(QStringLiteral("Петров"));
        d.set_aNcon(QStringLiteral("Сидоров"));
        d.set_aAppr(QStringLiteral("Кузнецов"));
        d.set_aLite(QStringLiteral("О1"));
        d.set_aLitePos(QStringLiteral("0"));
        d.set_aIzme(QStringLiteral("1"));
        d.set_aIzml(QStringLiteral("Зам."));
        d.set_aNdoc(QStringLiteral("АБВ.12-26"));
        d.set_aIzmd(QStringLiteral("03.02.26"));
        d.set_aPerv(QStringLiteral("АБВГ.468332.001"));
        d.set_aInpo(QStringLiteral("1234"));
        return d;
    }

    static QString ArtifactsDir()
    {
        const QString dir = QStringLiteral(ZK_BINARY_DIR "/test-artifacts");
        QDir().mkpath(dir);
        return dir;
    }

    // The texts of the sheet's cells that hold `part` in any letter case, row by row.
    static QStringList TextsHolding(Worksheet& sheet, const QString& part)
    {
        QStringList out;
        sheet.ForEachStoredCell(sheet.UsedArea(), [&](int r, int c, const Cell&) {
            const QString text = sheet.CellText(r, c);
            if (text.contains(part, Qt::CaseInsensitive))
                out << text;
        });
        return out;
    }

    // A record whose name, organisation and document type run over two lines each, parted
    // by "_" or by CR-LF.
    static clsAttDoc RecordWithLines()
    {
        clsAttDoc d = Record();
        d.set_aNaim(QStringLiteral("Модуль управления_питанием"));
        d.set_aFirm(QStringLiteral("АО «НПП Радиоприбор»\r\nг. Москва_ул. Шаболовка, 37_корпус 2"));
        d.set_aTdoc(QStringLiteral("Перечень элементов_ "));
        return d;
    }

    static QString T(const WorksheetPtr& sheet, const QString& address)
    {
        return sheet->GetRange(address).Text().value_or(QStringLiteral("<null>"));
    }

    ScriptedPrompter prompter;
    clsKalvexForming kalvex;
    KalvexInterface& face = kalvex;
};

// Forms the sheet for printing, saves the workbook into the artifacts folder and reads it
// back; the dump of the sheet read back covers the grid up to lastColumn.
class FormedBook : public FormingTest {
protected:
    WorkbookPtr FormAndReload(clsAttDoc& d, const QString& name, int nFirst = 1, bool pageRevi = false,
                              bool thinLines = false)
    {
        face.Forming(d, ws, {}, nFirst, true, true, true, pageRevi, thinLines, false);
        const QString path = ArtifactsDir() + u'/' + name + QStringLiteral(".xlsx");
        XlsxWriter::Save(*book, path);
        WorkbookPtr loaded = XlsxReader::Load(path);
        dump = DumpSheet(*loaded, *loaded->Worksheets(1), lastColumn);
        return loaded;
    }
    int lastColumn = 26;
    QString dump;
};

} // namespace zk::test
