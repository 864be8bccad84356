#include "ui/layout/loading_screen.h"

#include "ui/layout/circular_progress_indicator.h"
#include "ui/theme/app_theme.h"

#include <QGridLayout>

LoadingScreen::LoadingScreen(const AppTheme &theme, QWidget *parent)
    : QWidget(parent)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme.colors().primary);
    setPalette(palette);
    setAutoFillBackground(true);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new CircularProgressIndicator(theme.colors().onPrimary, this), 0, 0, Qt::AlignCenter);
}

#include "moc_loading_screen.cpp"
