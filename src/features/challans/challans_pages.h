#pragma once

class QWidget;
class StoreSession;

// The delivery challans section.
QWidget *makeDeliveryChallansScreen(const StoreSession &session);
