#pragma once

#include <QString>

class QPushButton;
class QWidget;

// The outlined "Retry" under a failed load's message.
QPushButton *createRetryButton(const QString &objectName, QWidget *parent);
