#pragma once

// How a dialog route behaves.
struct DialogOptions {
    // A tap on the scrim or Escape closes the dialog with no value.
    bool barrierDismissible = true;
};
