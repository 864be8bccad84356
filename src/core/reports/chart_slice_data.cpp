#include "core/reports/chart_slice_data.h"

ChartSliceData ChartSliceData::fromJson(const Json &json)
{
    ChartSliceData slice;
    slice.label = jsonString(json, "label");
    slice.value = jsonDouble(json, "value");
    return slice;
}
