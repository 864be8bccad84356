#pragma once

class QWidget;

// Fills page with a frameless scroll area and returns the widget to build the page's content
// on: it takes the area's width and scrolls when it is taller than the page. Call once, before
// page has a layout of its own.
QWidget *makeScrollablePage(QWidget *page);
