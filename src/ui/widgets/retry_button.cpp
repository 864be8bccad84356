#include "ui/widgets/retry_button.h"

#include <QPushButton>

QPushButton *createRetryButton(const QString &objectName, QWidget *parent)
{
    auto *retry = new QPushButton(QStringLiteral("Retry"), parent);
    retry->setObjectName(objectName);
    retry->setProperty("variant", QStringLiteral("secondary"));
    return retry;
}
