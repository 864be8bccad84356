#pragma once

#include <QList>

class QWidget;

// A widget made after its page was built joins the end of the window's Tab order, behind
// everything built before it, wherever it stands on the screen. These put controls back where
// they stand. A field whose line edit takes its focus moves as one with it: left behind, it would
// hand Tab to its line edit from its old place.

// Puts the block's Tab stops (the block itself and its controls, in their order) just before
// next's first Tab stop.
void placeBeforeInTabOrder(QWidget *block, QWidget *next);
// Puts the block's Tab stops where the block itself is in the window's order (it was made with the
// page, its content later).
void placeContentInTabOrder(QWidget *block);
// Puts controls one after the other right after previous; answers the last of them as it moved (a
// field for its line edit), to chain more after it.
QWidget *placeAfterInTabOrder(QWidget *previous, const QList<QWidget *> &controls);
// The rule for a block whose content comes and goes after its page was built (an entry form's
// lines): whenever a child is added to it, its Tab stops are put back where the block stands, once
// the child is built (after the present turn). So a form's lines come before what stands below
// them (the totals, Save), as on the screen.
void keepContentInTabOrder(QWidget *block);
