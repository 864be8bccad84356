/*
 * Asks a yes-or-no question in a dialog and hands the answer to a waiting coroutine. askToConfirm
 * builds the widget and suspends in showAppDialog; the two buttons pop the route with true or
 * false, and that value resumes the coroutine as its result. The caller therefore sees a plain
 * bool.
 */
#include "core/widgets/confirm_dialog.h"

#include "core/common/label_factory.h"
#include "core/theme/app_theme.h"
#include "platform/ui/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int dialogWidth = 400;

} // namespace

ConfirmDialog::ConfirmDialog(const AppTheme &theme, const QString &title, const QString &text,
                             const QString &confirmLabel, Tone tone, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("confirmDialog"));
    // The width is fixed, so after the 24 pixel margins both labels have 352 pixels.
    setFixedWidth(dialogWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(16);
    layout->addWidget(createLabel(title, theme, {.role = AppTheme::HeadlineSmall, .proportionalFigures = true}, this));
    layout->addWidget(createLabel(text, theme, {.role = AppTheme::BodyMedium, .proportionalFigures = true}, this));

    auto *buttons = new QHBoxLayout;
    // The stretch takes the spare width and pushes both buttons to the end of the row.
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setProperty("variant", QStringLiteral("text"));
    connect(cancel, &QPushButton::clicked, this, [this] { Navigator::popRoute(this, QVariant(false)); });
    auto *confirm = new QPushButton(confirmLabel, this);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    // The widget's own style sheet outranks the application's for these two properties. The
    // colours are written in as text, so they stay those of the theme passed to the constructor.
    if (tone == Tone::Destructive) {
        const QColor error = theme.colors().error;
        confirm->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; }")
                                   .arg(error.name(), theme.colors().onError.name()));
    }
    // The same call as for Cancel, with only the value differing; askToConfirm relies on it being
    // convertible to a bool.
    connect(confirm, &QPushButton::clicked, this, [this] { Navigator::popRoute(this, QVariant(true)); });
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    layout->addLayout(buttons);
}

QCoro::Task<bool> askToConfirm(const QWidget *context, QString title, QString text, QString confirmLabel,
                               ConfirmDialog::Tone tone)
{
    auto *dialog = new ConfirmDialog(AppTheme::current(), title, text, confirmLabel, tone);
    const Navigator::Result answer = co_await showAppDialog(context, dialog);
    // The result is empty when the dialog closed without an answer. Testing that first avoids
    // reading a missing value and turns it into false.
    co_return answer && answer->toBool();
}

#include "moc_confirm_dialog.cpp"
