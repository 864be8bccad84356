#pragma once

class QWidget;

// Shows widget as something new to a screen reader: it hides, drops the accessible object a
// screen reader may have read and kept (with its old words), and shows again, so that its
// appearing is announced with what it says now. A widget whose parent is hidden stays unheard.
void announceAnew(QWidget *widget);

// Drops the accessible object a screen reader may have read and kept of widget, for one that
// has become another kind of thing (a notification now a plain label).
void forgetAccessibleObject(QWidget *widget);
