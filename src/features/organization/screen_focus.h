#pragma once

class QWidget;

// For a screen the store gate shows as the whole window (the first-run form, the store picker):
// once shown, its first control takes the keyboard, unless something shown has it already. After
// sign-in the focus still waits on the sign-in page out of sight; without this the keys and a
// screen reader would be nowhere on the screen.
void takeFocusOnceShown(QWidget *screen);
