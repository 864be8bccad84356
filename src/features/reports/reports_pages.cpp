#include "features/reports/reports_pages.h"

#include "features/reports/gst_report_screen.h"
#include "features/reports/gstr3b_report_screen.h"
#include "features/reports/gstr1_report_screen.h"
#include "features/reports/gstr9_report_screen.h"
#include "features/reports/hsn_sac_report_screen.h"
#include "features/reports/expense_register_screen.h"
#include "features/reports/purchase_register_screen.h"
#include "features/reports/sales_register_screen.h"

QWidget *makeHsnSacReportScreen(const StoreSession &session)
{
    return new HsnSacReportScreen(session);
}

QWidget *makeGstReportScreen(const StoreSession &session)
{
    return new GstReportScreen(session);
}

QWidget *makeGstr3bReportScreen(const StoreSession &session)
{
    return new Gstr3bReportScreen(session);
}

QWidget *makeGstr1ReportScreen(const StoreSession &session)
{
    return new Gstr1ReportScreen(session);
}

QWidget *makeGstr9ReportScreen(const StoreSession &session)
{
    return new Gstr9ReportScreen(session);
}

QWidget *makeSalesRegisterScreen(const StoreSession &session)
{
    return new SalesRegisterScreen(session);
}

QWidget *makePurchaseRegisterScreen(const StoreSession &session)
{
    return new PurchaseRegisterScreen(session);
}

QWidget *makeExpenseRegisterScreen(const StoreSession &session)
{
    return new ExpenseRegisterScreen(session);
}
