#pragma once

class QWidget;

// A widget made after its page was built joins the end of the window's Tab order, behind
// everything built before it, wherever it stands on the screen. These put a block's Tab stops (the
// block itself and its controls, in their own order) back where the block stands.

// Just before next's first Tab stop.
void placeBeforeInTabOrder(QWidget *block, QWidget *next);
// Where the block itself is in the window's order (it was made with the page, its content later).
void placeContentInTabOrder(QWidget *block);
