#include "ui/widgets/varomint_native_ad.h"

VaromintNativeAd::VaromintNativeAd(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(0, 0);
}

QSize VaromintNativeAd::sizeHint() const
{
    return {0, 0};
}

QSize VaromintNativeAd::minimumSizeHint() const
{
    return {0, 0};
}

#include "moc_varomint_native_ad.cpp"
