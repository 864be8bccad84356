#pragma once

#include <QString>

// The text to hand to a button, check box, tab or menu item. Qt reads a lone "&" there as a
// keyboard mnemonic: it hides the "&", underlines the next letter and binds Alt to it. This
// program has no mnemonics, so every "&" is doubled and shows as itself ("Sort & filter", a
// category "Tea&snacks"); screen readers read it back with one "&".
QString literalText(const QString &text);
