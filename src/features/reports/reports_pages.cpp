#include "features/reports/reports_pages.h"

#include "features/reports/hsn_sac_report_screen.h"

QWidget *makeHsnSacReportScreen()
{
    return new HsnSacReportScreen;
}
