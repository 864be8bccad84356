#include "core/common/gst_figures.h"

#include "core/common/paise.h"

GstFigures GstFigures::fromJson(const Json &json, Keys keys)
{
    GstFigures figures;
    for (const Key &key : keys)
        figures.*key.figure = jsonDouble(json, key.name);
    return figures;
}

void GstFigures::toJson(Json &body, Keys keys) const
{
    for (const Key &key : keys)
        body[std::string(key.name)] = this->*key.figure;
}

double GstFigures::taxAmount() const
{
    return sumRupees({cgstAmount, sgstAmount, igstAmount, cessAmount});
}

double GstFigures::amountWithTax() const
{
    return sumRupees({taxableAmount, cgstAmount, sgstAmount, igstAmount, cessAmount});
}
