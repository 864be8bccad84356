#pragma once

#include "core/invoice/invoice_theme.h"

#include <QWidget>

// A miniature of an invoice page in one design: its header (a coloured banner, an accent side bar
// or plain grey lines), the light band, two body lines and the accent total bar.
class InvoiceThemeThumbnail : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 92;

    explicit InvoiceThemeThumbnail(InvoiceTheme theme, QWidget *parent = nullptr);

    InvoiceTheme theme() const { return m_theme; }
    // Where the banner's header bars are drawn (empty for the other layouts), for a look at them.
    QRect bannerBarRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    InvoiceTheme m_theme;
};
