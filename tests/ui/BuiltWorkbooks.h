#pragma once
// The workbooks a build saves, as the tests read them back.
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/Worksheet.h"
#include "platform/xlsx/XlsxReader.h"

#include <QDir>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace zk {

// Every text of every sheet of the saved workbook at `path`; none when there is none.
inline QSet<QString> WorkbookCellTexts(const QString& path)
{
    const WorkbookPtr book = path.isEmpty() ? nullptr : XlsxReader::Load(path);
    QSet<QString> texts;
    for (const WorksheetPtr& ws : book ? book->SheetList() : std::vector<WorksheetPtr>{}) {
        const Area used = ws->UsedArea();
        for (int r = 1; r <= used.r2; ++r)
            for (int c = 1; c <= used.c2; ++c)
                if (const QString t = ws->CellText(r, c); !t.isEmpty())
                    texts << t;
    }
    return texts;
}

// The names of the workbooks `build` adds to `folder`: one for a build that saved one.
inline QStringList WorkbooksAddedBy(const QDir& folder, const std::function<void()>& build)
{
    const QStringList before = folder.entryList({QStringLiteral("*.xlsx")}, QDir::Files);
    build();
    QStringList added = folder.entryList({QStringLiteral("*.xlsx")}, QDir::Files);
    for (const QString& name : before)
        added.removeOne(name);
    return added;
}

} // namespace zk
