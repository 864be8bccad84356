#pragma once

class QApplication;

// The application's start-up on an existing QApplication: names, fonts and theme, the platform's
// services, the root window; then the event loop. Answers the exit code.
int runTessaly(QApplication &app);
