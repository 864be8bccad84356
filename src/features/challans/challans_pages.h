#pragma once

class QWidget;

// The delivery challans section.
QWidget *makeDeliveryChallansScreen();
