#pragma once

class QWidget;

// The categories section.
QWidget *makeCategoriesScreen();
