#pragma once

#include <QWidget>

class AppTheme;

// The full-window page shown while the application finds out what to show: the
// primary colour with a white progress indicator in the middle.
class LoadingScreen : public QWidget
{
    Q_OBJECT

public:
    explicit LoadingScreen(const AppTheme &theme, QWidget *parent = nullptr);
};
