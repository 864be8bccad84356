#include "features/challans/challans_pages.h"

#include "features/challans/delivery_challans_screen.h"

QWidget *makeDeliveryChallansScreen(const StoreSession &session)
{
    return new DeliveryChallansScreen(session);
}
