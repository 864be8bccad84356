#pragma once

class QWidget;
class StoreSession;

// The expenses section.
QWidget *makeExpensesScreen(const StoreSession &session);
