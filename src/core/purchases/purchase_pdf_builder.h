#pragma once

#include "core/organization/organization_models.h"
#include "core/purchases/purchase_models.h"

#include <QByteArray>

// One saved purchase as an A4 "Purchase record": the store's name, the supplier and reference
// block, the lines with their GST and amount before tax (the header row again on every page),
// the three totals as the back-end computed them and the notes. Fetches nothing; failures
// (fonts, layout) reach the caller as PdfError.
QByteArray buildPurchasePdf(const Purchase &purchase, const Organization &organization);
