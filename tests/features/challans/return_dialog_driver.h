#pragma once

#include "features/shared/return_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Fills in an open return dialog, of a sale or a purchase, as a person would.
struct ReturnDialogDriver {
    ReturnDialog *dialog = nullptr;

    void quantity(const QString &lineId, const QString &text) const
    {
        QLineEdit *field = dialog->findChild<QLineEdit *>(QStringLiteral("returnQuantity:") + lineId);
        field->clear();
        QTest::keyClicks(field, text);
    }

    void reason(const QString &text) const
    {
        QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("returnReason")), text);
    }

    void method(int index) const
    {
        auto *box = dialog->findChild<QComboBox *>(QStringLiteral("refundMethod"));
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }

    QPushButton *submitButton() const { return dialog->findChild<QPushButton *>(QStringLiteral("returnSubmitButton")); }

    // Presses the submit button for a press the dialog refuses: its checks run before anything
    // is sent, so no return is on its way when the click returns.
    void press() const
    {
        QTest::mouseClick(submitButton(), Qt::LeftButton);
        QVERIFY(submitButton()->isEnabled());
    }

    // The text of a label of the dialog, empty while it is hidden.
    QString label(const char *name) const
    {
        const auto *shown = dialog->findChild<QLabel *>(QString::fromLatin1(name));
        return shown->isVisible() ? shown->text() : QString();
    }
};
