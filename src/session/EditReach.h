#pragma once
#include <QString>

namespace zk {

class MainWindowPanels;
class clsAttrComp;

// Whether an edit of the attribute boxes or of the card values may be written into a
// component. With the group document edited an edit is for the current variant, so it may
// reach only a component that belongs to that variant: a segment of the variant written
// into any other component would put it into the variant behind the documents' back (they
// read membership from the note), which only the membership commands may do. With no
// variant current it may reach none, since it would land in the text every variant shares.
// Without the group document every component takes it, for its own variants.
enum class EditReach { Reached, OutsideVariant, NoVariant };
EditReach EditReachOf(const MainWindowPanels& variants, const clsAttrComp& comp);

// The state label's words for a shown component that takes no edit (`refDes` its designator,
// `variant` the current one, `named` the entry the window names current even when it is not
// active, so that the label and the toolbar speak of the same entry); empty when it takes one.
QString EditLockedText(EditReach reach, const QString& refDes, const QString& variant,
                       const QString& named = QString());
// The state label's words after an edit that left out `leftOut` selected components outside
// the current variant `variant`; empty when none was left out.
QString EditLeftOutText(int leftOut, const QString& variant);

} // namespace zk
