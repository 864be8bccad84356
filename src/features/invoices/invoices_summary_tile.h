#pragma once

#include <QFrame>

class AppTheme;
class QLabel;
class ReportStatTile;

// One kind's total in the register: a 200 px box with a dot in the kind's colour before its
// label, the amount, and the number of documents under it.
class InvoicesSummaryTile : public QFrame {
    Q_OBJECT
public:
    static constexpr int tileWidth = 200;

    InvoicesSummaryTile(const AppTheme &theme, const QString &label, const QColor &color, QWidget *parent = nullptr);

    void setFigures(qint64 count, double amount);

    ReportStatTile *stat() const { return m_stat; }
    QLabel *countLabel() const { return m_count; }

private:
    ReportStatTile *m_stat;
    QLabel *m_count;
};
