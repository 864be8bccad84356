#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

class AppTheme;

// A bill's payment status as the back-end sent it, in a pill: "PAID" in the success colours,
// "PARTIAL" in the danger colours, any other word in the error colours.
class PaymentStatusBadge : public QWidget {
    Q_OBJECT
public:
    PaymentStatusBadge(const AppTheme &theme, const QString &status, QWidget *parent = nullptr);

    const QString &status() const { return m_status; }
    QColor textColor() const { return m_text; }
    QColor fillColor() const { return m_fill; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_status;
    QFont m_font;
    QColor m_text;
    QColor m_fill;
};
