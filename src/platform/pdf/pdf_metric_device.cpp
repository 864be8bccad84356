#include "platform/pdf/pdf_metric_device.h"

const PdfMetricDevice &PdfMetricDevice::instance()
{
    static const PdfMetricDevice device;
    return device;
}

QPaintEngine *PdfMetricDevice::paintEngine() const
{
    return nullptr;
}

int PdfMetricDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return dpi;
    case PdmWidth:
    case PdmHeight:
        return 100000;
    case PdmWidthMM:
    case PdmHeightMM:
        return qRound(100000 * 25.4 / dpi);
    case PdmNumColors:
        return 256 * 256 * 256;
    case PdmDepth:
        return 32;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    return 0;
}
