#pragma once

class QWidget;
class StoreSession;

// The categories section.
QWidget *makeCategoriesScreen(const StoreSession &session);
