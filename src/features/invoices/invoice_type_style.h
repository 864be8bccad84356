#pragma once

#include <QColor>
#include <QString>

class AppTheme;

// How the register marks a kind of document: its row label, icon and colour (the summary tiles
// use the same colours). A type word the register does not know is labelled as sent, with a
// plain document icon in the primary colour.
struct InvoiceTypeStyle {
    QString label;
    QString icon;
    QColor color;

    static InvoiceTypeStyle of(const QString &documentType, const AppTheme &theme);
};
