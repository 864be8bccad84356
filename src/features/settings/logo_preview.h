#pragma once

#include "core/common/request_generation.h"

#include <QImage>
#include <QWidget>

#include <qcorotask.h>

#include <memory>
#include <optional>

class AppTheme;
class CircularProgressIndicator;
class HttpClient;

// The shop's logo in a 64 × 64 rounded box: the picture scaled to fit, keeping its shape; a ring
// while it loads; the storefront icon without an address or when it cannot be had.
class LogoPreview : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 64;
    static constexpr int kCornerRadius = 8;

    enum class State { Placeholder, Loading, Shown };

    LogoPreview(const AppTheme &theme, std::shared_ptr<HttpClient> http, QWidget *parent = nullptr);

    // Loads the picture when the address differs from the one shown.
    void setUrl(const std::optional<QString> &url);
    std::optional<QString> url() const { return m_url; }
    State state() const { return m_state; }
    const QImage &image() const { return m_image; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<> load(QString url, RequestGeneration::Token token);
    void setState(State state);

    std::shared_ptr<HttpClient> m_http;
    QColor m_fill;
    QColor m_border;
    QColor m_icon;
    std::optional<QString> m_url;
    QImage m_image;
    State m_state = State::Placeholder;
    RequestGeneration m_loads;
    CircularProgressIndicator *m_ring;
};
