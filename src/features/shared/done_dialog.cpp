#include "features/shared/done_dialog.h"

#include "ui/widgets/label_factory.h"
#include "ui/theme/app_theme.h"
#include "platform/ui/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int dialogWidth = 400;

} // namespace

DoneDialog::DoneDialog(const AppTheme &theme, const QString &title, const QString &text, const QString &buttonLabel,
                       QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("doneDialog"));
    setFixedWidth(dialogWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(16);
    QLabel *heading = createLabel(title, theme, {.role = AppTheme::HeadlineSmall, .proportionalFigures = true}, this);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    layout->addWidget(heading);
    QLabel *body = createLabel(text, theme, {.role = AppTheme::BodyMedium, .proportionalFigures = true}, this);
    body->setObjectName(QStringLiteral("dialogText"));
    layout->addWidget(body);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *done = new QPushButton(buttonLabel, this);
    done->setObjectName(QStringLiteral("doneButton"));
    connect(done, &QPushButton::clicked, this, [this] { Navigator::popRoute(this); });
    buttons->addWidget(done);
    layout->addLayout(buttons);
}

QCoro::Task<> showDoneDialog(const QWidget *context, QString title, QString text, QString buttonLabel)
{
    auto *dialog = new DoneDialog(AppTheme::current(), title, text, buttonLabel);
    co_await showAppDialog(context, dialog);
}

#include "moc_done_dialog.cpp"
