#pragma once

class QWidget;

// The sales summary by HSN/SAC section.
QWidget *makeHsnSacReportScreen();
