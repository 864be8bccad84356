#include "core/common/gst_figures.h"

#include "core/common/paise.h"

GstFigures GstFigures::fromJson(const Json &json, Keys keys)
{
    GstFigures figures;
    for (const Key &key : keys)
        figures.*key.figure = jsonDouble(json, key.name);
    return figures;
}

double GstFigures::taxAmount() const
{
    return sumRupees({cgstAmount, sgstAmount, igstAmount, cessAmount});
}

double GstFigures::amountWithTax() const
{
    return sumRupees({taxableAmount, cgstAmount, sgstAmount, igstAmount, cessAmount});
}
