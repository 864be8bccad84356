#include "features/party_payments/party_payments_pages.h"

#include "features/party_payments/payments_in_screen.h"
#include "features/party_payments/payments_out_screen.h"

QWidget *makePaymentsInScreen(const StoreSession &session)
{
    return new PaymentsInScreen(session);
}

QWidget *makePaymentsOutScreen(const StoreSession &session)
{
    return new PaymentsOutScreen(session);
}
