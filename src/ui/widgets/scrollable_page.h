#pragma once

#include <Qt>

class QWidget;

// Fills page with a frameless scroll area and returns the widget to build the page's content
// on: it takes the area's width and scrolls when it is taller than the page. Call once, before
// page has a layout of its own.
QWidget *makeScrollablePage(QWidget *page);

// A scrollable page whose content is one column, at most maxWidth wide, placed by alignment
// with 24 around it; returns the column to build on.
QWidget *makeScrollableColumn(QWidget *page, int maxWidth, Qt::Alignment alignment);

// The same column centred both ways.
QWidget *makeCentredScrollableColumn(QWidget *page, int maxWidth);
