#pragma once
#include <QString>

#include <vector>

#include "platform/spreadsheet/Application.h"

namespace zk {

class KalvexInterface;

// What a build does to the prepared sheet it fills, by the sheet's DocumentState: an
// editable list of elements or purchased-items list is built anew, an editable specification
// gets the new rows below its own, any other sheet gets nothing.
enum class PreparedFill { Rebuild, Append, Nothing };
PreparedFill PreparedFillOf(int sod);

// The sheet a build fills instead of making a new workbook: the active sheet of the active
// workbook when that workbook holds the register "список" and another sheet is active;
// null otherwise.
WorksheetPtr PreparedSheet(const Application& app);

// The kind and state of a sheet in the user's words ("перечень элементов, редактируемый";
// "не документ" for state 0).
QString DocumentStateWords(int sod);
// What "Выполнить" does to a prepared sheet of state `sod`, in the user's words, to follow
// the sheet's name ("будет заполнен заново").
QString PreparedFillWords(int sod);

// A sheet of a document workbook as the user chooses among them: its name, what it is and
// what a build would do to it.
struct DocumentSheetChoice {
    QString name;
    int sod = 0;
    bool isRegister = false; // the register "список": a build makes a new workbook then
    QString what;            // DocumentStateWords, or the register's words
    QString fill;            // PreparedFillWords, or the register's words
};
// Every sheet of the workbook in order, recognised by the formatter.
std::vector<DocumentSheetChoice> DocumentSheetChoices(const Workbook& book, KalvexInterface& kalvex);

// The file of a document workbook as the windows name it ("Книга.xlsx"), and the sheet the
// next build fills in full words, with what the build does to it.
QString PreparedTargetFile(const Workbook& book);
QString PreparedTargetWords(const Workbook& book, const DocumentSheetChoice& sheet);

// Why a build filled nothing on the prepared sheet: what the sheet is, and what "Выполнить"
// fills.
QString NothingToFillWords(const Workbook& book, const QString& sheetName, int sod);

} // namespace zk
