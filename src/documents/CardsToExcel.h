#pragma once
#include "platform/spreadsheet/Workbook.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace zk {

class Application;
class Clock;
class Prompter;
class clsPCADMSEDB;
struct ModelContext;
struct ProgramSettings;

// What the card-set build needs of the main window. The window implements it; tests and
// the benchmark use their own.
class CardsHost {
public:
    virtual ~CardsHost() = default;
    // The name of a card form, as the main window's card table holds it.
    virtual QString CardNameByCardNumb(const QString& sCardNumb) const = 0;
    // The progress caption of the state label.
    virtual void SetState(const QString& caption) { (void)caption; }
    // Busy (false) at the start, ready (true) at every end.
    virtual void SetMainFormReady(bool bReady) { (void)bReady; }
    // Brings the main window to the front and beeps, before a warning box.
    virtual void AlertMainForm() {}
    // The beep at the end of a build.
    virtual void Beep() {}
    // A turn of the message loop.
    virtual void DoEvents() {}
    // The finished card set, saved at `path`, for the desktop's spreadsheet program.
    virtual void ShowWorkbook(const QString& path) { (void)path; }
};

// One line of the list of lower-level card sets: name, designation and number.
struct LowerLevelCardSet {
    QString name;
    QString designation;
    QString number;
};

// Everything a card-set build reads and writes besides its arguments.
struct CardsEnvironment {
    ModelContext& model;                       // garrComps, goAttDocCards, goRefDes
    const QList<QStringList>& garrProperties;  // card number and values per standard by name
    const clsPCADMSEDB* goPCADMSEDB = nullptr; // learned line breaks of the names (none: as they are)
    const ProgramSettings& settings;
    Prompter& prompter;
    const Clock& clock;
    Application& app;     // the new workbook is made here and stays open in it
    QString templatePath; // the card-form template, CardsTemplatePath of the program folder
    QString outputDir;    // where the card set is saved
    CardsHost& host;
    // The list of lower-level card sets; the program has none to give, so the list and its
    // sheets are made only when a caller hands lines in.
    std::vector<LowerLevelCardSet> lowerLevelSets;
};

// The outcome of a build: whether a card set was made, the file it was saved to and the
// workbook (open in the application).
struct CardsResult {
    bool made = false;
    QString path;
    WorkbookPtr book;
};

// The template "blanks.xlsx" in the program folder.
QString CardsTemplatePath(const QString& appPath);

// Builds the working-mode card set ("Комплект КРР", document code Д4) of one variant:
// sVN the two-digit variant number ("" for none), iVN its row in the components' card
// values (0 the common values, k the k-th variant of the list). Every problem is reported
// through the prompter; the host is ready again at every end.
CardsResult CardsToExcel(CardsEnvironment& env, const QString& sVN, int iVN);

// Pieces of the build, exposed for tests.
namespace cards {
// The designation of the set for variant sVN, from the stored one (empty: sheetName).
QString Designation(const QString& sOboz, const QString& sVN, const QString& sheetName);
// A sheet name the workbook accepts made from a text: characters a sheet name cannot hold
// become "_", apostrophes at the ends are dropped, and it is cut to 31 characters.
QString SheetName(const QString& text);
// The sheet-numbers text of a list line after page p was added to it ("5", "5—7").
QString AddSheetNumber(const QString& sheets, int page);
// A file name in `dir` for `name` + ".xlsx" that names no existing file: characters a file
// name cannot hold become "_", and " (2)", " (3)", ... is added while the name is taken.
QString FreeWorkbookPath(const QString& dir, const QString& name);
} // namespace cards

} // namespace zk
