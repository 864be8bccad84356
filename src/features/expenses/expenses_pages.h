#pragma once

class QWidget;

// The expenses section.
QWidget *makeExpensesScreen();
