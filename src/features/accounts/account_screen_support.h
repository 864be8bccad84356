#pragma once

#include "ui/widgets/label_factory.h"

#include <QString>

#include <optional>

class QLabel;

// What the money-account screens, dialogs and the history sheet share.

// The amount check of manual entries and transfers: the message for text that is not a number
// above zero, or for an amount outside the limits of one; none when it may be sent.
std::optional<QString> amountCheckError(const QString &text);

// Sets label to "₹" and the amount with two decimals, in the role's font; in the error colour when
// below zero, otherwise in `otherwise`.
void showMoney(QLabel *label, double amount, AppTheme::TextRole role, TextColor otherwise);
