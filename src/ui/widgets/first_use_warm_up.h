#pragma once

class QObject;

// What the first form of a process pays once and a later form does not: the text faces of every
// role and the icon faces loaded, their text shaped and glyphs drawn, and the style's code and
// sheet rules for the common controls (labels, dense fields, buttons, drop-downs) run on a hidden
// prototype. Paying it while the app is idle lets a first "New bill" open as fast as a later one.
class FirstUseWarmUp {
public:
    // Every step at once.
    static void run();
    // One step per pass of the event loop, from the next pass on, so that input between the steps
    // is not held up; the steps left are dropped when `context` goes.
    static void runAtIdle(QObject *context);
};
