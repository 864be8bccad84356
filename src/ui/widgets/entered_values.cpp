#include "ui/widgets/entered_values.h"

#include "ui/widgets/segmented_button.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

QVariantList enteredValues(const QWidget *area)
{
    QVariantList values;
    for (const QWidget *control : area->findChildren<QWidget *>()) {
        if (const QVariant own = control->property(enteredValueProperty); own.isValid())
            values.append(own);
        if (const auto *line = qobject_cast<const QLineEdit *>(control)) {
            // A drop-down's own line edit is read through its choice.
            if (!line->isReadOnly() && !qobject_cast<const QComboBox *>(line->parentWidget()))
                values.append(line->text());
        } else if (const auto *plain = qobject_cast<const QPlainTextEdit *>(control)) {
            if (!plain->isReadOnly())
                values.append(plain->toPlainText());
        } else if (const auto *rich = qobject_cast<const QTextEdit *>(control)) {
            if (!rich->isReadOnly())
                values.append(rich->toPlainText());
        } else if (const auto *combo = qobject_cast<const QComboBox *>(control)) {
            // By what it shows: a list filled again with the same entries keeps the same choice.
            values.append(QVariantList{combo->currentText(), combo->currentData()});
        } else if (const auto *segments = qobject_cast<const SegmentedButton *>(control)) {
            values.append(segments->selectedIndex());
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(control); button && button->isCheckable()) {
            values.append(button->isChecked());
        }
    }
    return values;
}
