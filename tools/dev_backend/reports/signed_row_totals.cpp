#include "dev_backend/reports/signed_row_totals.h"

namespace devbackend {

void SignedRowTotals::add(long long paise)
{
    if (paise >= 0)
        m_in += paise;
    else
        m_out -= paise;
}

} // namespace devbackend
