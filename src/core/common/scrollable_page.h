#pragma once

class QWidget;

// Fills page with a frameless scroll area and returns the widget to build the page's content
// on: it takes the area's width and scrolls when it is taller than the page. Call once, before
// page has a layout of its own.
QWidget *makeScrollablePage(QWidget *page);

// A scrollable page whose content is one column, at most maxWidth wide, centred both ways with
// 24 around it; returns the column to build on.
QWidget *makeCentredScrollableColumn(QWidget *page, int maxWidth);
