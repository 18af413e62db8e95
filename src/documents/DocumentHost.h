#pragma once
#include <QString>
#include <QStringList>

#include "documents/SheetRows.h"

namespace zk {

// What a command refused during a build is told.
inline QString BuildRunningWords() { return QStringLiteral("Идёт формирование документа"); }
// What a build is called where it must wait for another window's work.
inline QString BuildAction() { return QStringLiteral("Сформировать документ"); }

// What document generation needs of the main window: the active variants, the document
// notes, the card names, the state label and the busy switch. The main window implements
// it; tests hand in their own.
class DocumentHost {
public:
    virtual ~DocumentHost() = default;

    // The active variants (number, code, litera) in list order; one row of empty texts
    // when no variant is active.
    virtual VariantRows ProductVarNums() = 0;
    // Rebuilds the note lines from the notes box and gives them (at least one line).
    virtual QStringList txtNotes_Change() = 0;
    // The 1-based place of the variant's entry in the variant list; 0 when it has none.
    virtual int VariantListIndex(const QString& varNum) = 0;
    // The name of a card form by its number ("" when there is none).
    virtual QString CardNameByCardNumb(const QString& cardNumber) = 0;
    // The state label's text.
    virtual void SetStateText(const QString& text) = 0;
    // A text the user still sees once the window is ready again (where a document went).
    virtual void ShowResult(const QString& text) = 0;
    virtual void MessageLoopTurn() = 0;
    // Busy (false) or ready (true).
    virtual void SetMainFormReady(bool ready) = 0;
    virtual void Beep() = 0;
    // The folder of the loaded design ("" when there is none).
    virtual QString DesignFolder() = 0;
    // What runs in the main window now, in the words it says it with ("Идёт выгрузка");
    // empty while it is idle. A build must not start inside it.
    virtual QString RunningCommand() = 0;
    // Says where the window says such things that a command was refused because `words`.
    virtual void SayRefused(const QString& words) = 0;
    // True, after the user has been told why, when `action` must wait for another window's
    // work with what the windows share (the document formatter, the reference database).
    virtual bool RefusedForSharedWork(const QString& action) = 0;
    // A build reads what the window's in-place editors edit: the open edit ends first, as
    // Enter ends it. False when Enter would refuse its text (the user has been told): the
    // editor stays open with it and the build does not start.
    virtual bool EndOpenEdit() = 0;
};

} // namespace zk
