#include "features/challans/challans_pages.h"

#include "features/challans/delivery_challans_screen.h"

QWidget *makeDeliveryChallansScreen()
{
    return new DeliveryChallansScreen;
}
