#include "ui/layout/store_header.h"

#include "ui/widgets/label_factory.h"
#include "core/organization/organization_controller.h"
#include "ui/theme/app_icons.h"
#include "ui/widgets/text_elision.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

StoreHeader::StoreHeader(OrganizationController &controller, CreateShopOpener openCreateShop, const AppTheme &theme,
                         QWidget *parent)
    : QAbstractButton(parent)
    , m_controller(controller)
    , m_openCreateShop(std::move(openCreateShop))
    , m_theme(theme)
{
    setObjectName(QStringLiteral("storeHeader"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(8);
    row->addWidget(createIconLabel(QStringLiteral("storefront"), AppTheme::kIconSize, theme.colors().primary,
                                   AppIcons::Style::Rounded, this));
    m_name = createLabel(QString(), theme, {.role = AppTheme::TitleLarge, .color = TextColor::Ink, .wordWrap = false},
                         this);
    m_name->setObjectName(QStringLiteral("storeHeaderName"));
    m_name->setMinimumWidth(0);
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_name, 1);
    row->addWidget(createIconLabel(QStringLiteral("unfold_more"), 18, QColor(0x64, 0x74, 0x8B),
                                   AppIcons::Style::Rounded, this));
    for (QLabel *label : findChildren<QLabel *>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);

    connect(&m_controller, &OrganizationController::changed, this, &StoreHeader::refresh);
    connect(this, &QAbstractButton::clicked, this,
            [this] { (void)showStoreSwitcherSheet(this, m_openCreateShop, m_theme); });
    refresh();
}

QString StoreHeader::storeName() const
{
    const std::optional<Organization> &store = m_controller.organization();
    return store ? store->name : QStringLiteral("Tessaly");
}

void StoreHeader::refresh()
{
    const QString name = storeName();
    m_name->setToolTip(name);
    setAccessibleName(name);
    elide();
}

void StoreHeader::elide()
{
    // One line, cut with an ellipsis where the row ends.
    m_name->setText(elidedToWidth(m_name->fontMetrics(), storeName(), m_name->width()));
}

void StoreHeader::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    elide();
}

void StoreHeader::paintEvent(QPaintEvent *)
{
    if (!underMouse() && !isDown())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ink = m_theme.colors().onSurface;
    ink.setAlphaF(isDown() ? 0.1 : 0.05);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(path, ink);
}

#include "moc_store_header.cpp"
