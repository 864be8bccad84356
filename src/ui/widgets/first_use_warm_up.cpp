#include "ui/widgets/first_use_warm_up.h"

#include "ui/theme/app_card.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/label_factory.h"
#include "ui/widgets/synced_text_field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

// Letters, figures and the signs of amounts, rates and dates.
const QString warmUpSample = QStringLiteral(
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789 \u20B9 .,:;%+-/()#&@'\"");

QImage warmUpCanvas(QSize size)
{
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    return canvas;
}

// The fonts loaded, the sample shaped in each and its glyphs drawn.
void drawSample(std::initializer_list<QFont> fonts)
{
    QImage canvas = warmUpCanvas(QSize(64, 64));
    QPainter painter(&canvas);
    for (const QFont &font : fonts) {
        painter.setFont(font);
        painter.drawText(QPointF(0, 32), warmUpSample);
    }
}

// An icon face loaded and one of its glyphs drawn.
void warmUpIconFace(AppIcons::Style style)
{
    QImage canvas = warmUpCanvas(QSize(AppTheme::kIconSize, AppTheme::kIconSize));
    QPainter painter(&canvas);
    AppIcons::paint(&painter, QRectF(canvas.rect()), QStringLiteral("close"), AppTheme::current().colors().error,
                    style);
}

// The controls forms are made of, in a card, polished, laid out and painted without being shown.
void warmUpControls()
{
    const AppTheme &theme = AppTheme::current();
    QWidget prototype;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    for (const AppTheme::TextRole role : {AppTheme::TitleSmall, AppTheme::BodyMedium, AppTheme::BodySmall})
        column->addWidget(createLabel(warmUpSample, theme, {.role = role}, body));
    auto *field = new SyncedTextField(theme, QStringLiteral("Qty"), QStringLiteral("1"), body);
    field->setDense(true);
    column->addWidget(field);
    column->addWidget(new SyncedTextField(theme, QStringLiteral("Name"), QString(), body));
    auto *remove = new QToolButton(body);
    remove->setIcon(AppIcons::icon(QStringLiteral("close"), theme.colors().error));
    remove->setAutoRaise(true);
    column->addWidget(remove);
    column->addWidget(new QPushButton(QStringLiteral("Save"), body));
    auto *choice = new QComboBox(body);
    choice->addItem(QStringLiteral("Cash"));
    column->addWidget(choice);
    column->addWidget(new QCheckBox(QStringLiteral("Paid"), body));
    column->addWidget(new QPlainTextEdit(body));
    auto *page = new QVBoxLayout(&prototype);
    page->setContentsMargins(24, 24, 24, 24);
    page->addWidget(new AppCard(theme, body, AppCard::kDefaultPadding, QStringLiteral("Items")));
    prototype.resize(480, 720);
    QImage canvas = warmUpCanvas(prototype.size());
    prototype.render(&canvas);
}

std::vector<std::function<void()>> warmUpSteps()
{
    std::vector<std::function<void()>> steps;
    for (int role = 0; role < AppTheme::kTextRoleCount; ++role)
        steps.emplace_back([role] {
            // Both faces of the role: tabular and proportional figures.
            const AppTheme &theme = AppTheme::current();
            drawSample({theme.font(AppTheme::TextRole(role)), theme.ambientFont(AppTheme::TextRole(role))});
        });
    steps.emplace_back([] { drawSample({AppTheme::current().buttonFont()}); });
    for (const AppIcons::Style style : {AppIcons::Style::Filled, AppIcons::Style::Outlined, AppIcons::Style::Rounded})
        steps.emplace_back([style] { warmUpIconFace(style); });
    steps.emplace_back(warmUpControls);
    return steps;
}

void runStepsFrom(const QPointer<QObject> &context, std::shared_ptr<std::vector<std::function<void()>>> steps,
                  size_t next)
{
    if (!context || next >= steps->size())
        return;
    QTimer::singleShot(0, context, [context, steps, next] {
        (*steps)[next]();
        runStepsFrom(context, steps, next + 1);
    });
}

} // namespace

void FirstUseWarmUp::run()
{
    for (const std::function<void()> &step : warmUpSteps())
        step();
}

void FirstUseWarmUp::runAtIdle(QObject *context)
{
    runStepsFrom(context, std::make_shared<std::vector<std::function<void()>>>(warmUpSteps()), 0);
}
