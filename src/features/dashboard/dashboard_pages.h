#pragma once

class QWidget;
class StoreSession;

// The dashboard section.
QWidget *makeDashboardScreen(const StoreSession &session);
