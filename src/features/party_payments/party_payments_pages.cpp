#include "features/party_payments/party_payments_pages.h"

#include "features/party_payments/payments_in_screen.h"
#include "features/party_payments/payments_out_screen.h"

QWidget *makePaymentsInScreen()
{
    return new PaymentsInScreen;
}

QWidget *makePaymentsOutScreen()
{
    return new PaymentsOutScreen;
}
