#pragma once

#include <QPaintDevice>

// A paint device that only answers metrics: it has the resolution of the PDF writer, so that
// text is measured with the same font engine that later draws it.
class PdfMetricDevice : public QPaintDevice {
public:
    static constexpr int dpi = 1200;
    // Device units per point.
    static constexpr double scale = dpi / 72.0;

    // The process's one measuring device.
    static const PdfMetricDevice &instance();

    QPaintEngine *paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;
};
