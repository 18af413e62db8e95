#pragma once
#include "pcad/DesignExchange.h"

#include <QString>
#include <QStringList>

namespace zk {

class StatusPanel;

// Reads the whole open design of the chosen editor into the model in one pass over the
// link: the title-block attributes into goAttDoc (fields the design lacks keep their
// value), the variant list into `sProdsText` (plus an empty entry "<NN></NN>" for every
// variant a component's note uses and the list lacks), the note lines into `garrNotes`
// (at least one line), and every component with a valid designator into garrComps (one
// empty slot when there is none). Empty attributes of the recognised names are removed
// from the design on the way. New component types and designator letters are registered
// in the reference database afterwards, in one bracket.
//
// Progress goes to the two panels: "Всего N" every tenth component and at the end,
// "Исключено N" for the components the documents leave out. Failures are shown through
// the prompter: a link that cannot be opened ("Не удалось соединиться с P-CAD", unless the
// editor answered with a refusal of its own, which alone is shown),
// conflicting attribute names in the settings, and "AttributesFromPCAD: <description>"
// for a component that cannot be taken into the model; that component is tried once more
// and then left out with a message. False when the design could not be read (no link, the
// settings' conflict, a failure on the way): the model may then be partly replaced, and
// nothing read may stand in for the design.
bool AttributesFromPCAD(DesignExchange& x, QString& sProdsText, QStringList& garrNotes, StatusPanel* panelAll,
                        StatusPanel* panelExc);

} // namespace zk
