#pragma once

#include <QWidget>

// The ad slot lists and reports put at their foot. The desktop has no native ads: it loads
// nothing and takes no room.
class VaromintNativeAd : public QWidget {
    Q_OBJECT
public:
    explicit VaromintNativeAd(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
