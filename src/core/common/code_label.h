#pragma once

#include <QString>

// The words screens and PDFs show for a code the back-end sends: a stock movement's reason, an
// account movement's type, a document's kind, a bill's payment status. One table for every
// screen; a code it does not know shows as sent.
QString codeLabel(const QString &code);
