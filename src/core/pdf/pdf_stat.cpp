#include "core/pdf/pdf_stat.h"

PdfStat::PdfStat(QString label, QString value, bool emphasised, bool negative)
    : m_label(std::move(label))
    , m_value(std::move(value))
    , m_emphasised(emphasised)
    , m_negative(negative)
{
}
