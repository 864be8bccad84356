#pragma once

class QWidget;
class StoreSession;

// The sales summary by HSN/SAC section.
QWidget *makeHsnSacReportScreen(const StoreSession &session);

// The Basic GST report section.
QWidget *makeGstReportScreen(const StoreSession &session);

// The GSTR-3B summary return section.
QWidget *makeGstr3bReportScreen(const StoreSession &session);

// The GSTR-1 section.
QWidget *makeGstr1ReportScreen(const StoreSession &session);

// The GSTR-9 annual return section.
QWidget *makeGstr9ReportScreen(const StoreSession &session);

// The sales register section.
QWidget *makeSalesRegisterScreen(const StoreSession &session);

// The purchase register section.
QWidget *makePurchaseRegisterScreen(const StoreSession &session);

// The expense register section.
QWidget *makeExpenseRegisterScreen(const StoreSession &session);
