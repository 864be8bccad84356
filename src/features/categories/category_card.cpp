#include "features/categories/category_card.h"

#include "ui/widgets/label_factory.h"
#include "ui/widgets/row_names.h"
#include "ui/theme/app_card.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Named with the category it acts on: every row has the same three buttons.
QToolButton *cardIconButton(const QString &icon, const QColor &color, const QString &toolTip, const QString &category,
                            int size, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(AppIcons::icon(icon, color, AppIcons::Style::Rounded));
    button->setIconSize(QSize(size, size));
    button->setAccessibleName(nameInRow(toolTip, category));
    button->setToolTip(toolTip);
    return button;
}

} // namespace

CategoryCard::CategoryCard(const AppTheme &theme, const Category &category, bool canManage, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("categoryCard"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_rows.append(nodeRow(theme, category, false, canManage, content));
    for (const Category &child : category.children)
        m_rows.append(nodeRow(theme, child, true, canManage, content));
    for (QWidget *row : std::as_const(m_rows))
        column->addWidget(row);
    outer->addWidget(new AppCard(theme, content));
}

QWidget *CategoryCard::nodeRow(const AppTheme &theme, const Category &node, bool child, bool canManage,
                               QWidget *parent)
{
    const AppColorScheme &colors = theme.colors();
    auto *row = new QWidget(parent);
    row->setObjectName(child ? QStringLiteral("childRow") : QStringLiteral("categoryRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(child ? 16 : 0, 0, 0, 0);
    layout->setSpacing(8);
    if (child) {
        QColor faded = colors.onSurface;
        faded.setAlphaF(0.5);
        auto *arrow = new QLabel(row);
        arrow->setPixmap(AppIcons::pixmap(QStringLiteral("subdirectory_arrow_right"), 16, faded,
                                          AppIcons::Style::Rounded, row->devicePixelRatioF()));
        layout->addWidget(arrow);
    }
    QLabel *name = createLabel(node.name, theme,
                               {child ? AppTheme::BodyLarge : AppTheme::TitleMedium, TextColor::Role, false, false,
                                true},
                               row);
    name->setObjectName(QStringLiteral("categoryName"));
    layout->addWidget(name, 1);
    if (!canManage)
        return row;

    const int size = child ? 18 : 22;
    const QString id = node.id;
    const QString nodeName = node.name;
    if (!child) {
        QToolButton *add = cardIconButton(QStringLiteral("add"), colors.secondaryText, QStringLiteral("Add sub-category"),
                                          nodeName, size, row);
        connect(add, &QToolButton::clicked, this, [this, id, nodeName] { Q_EMIT addSubCategoryRequested(id, nodeName); });
        layout->addWidget(add);
    }
    QToolButton *rename = cardIconButton(QStringLiteral("edit"), colors.secondaryText, QStringLiteral("Rename"), nodeName,
                                          size, row);
    connect(rename, &QToolButton::clicked, this, [this, id, nodeName] { Q_EMIT renameRequested(id, nodeName); });
    layout->addWidget(rename);
    QToolButton *remove = cardIconButton(QStringLiteral("delete"), colors.error, QStringLiteral("Delete"), nodeName,
                                          size, row);
    connect(remove, &QToolButton::clicked, this, [this, id, nodeName] { Q_EMIT deleteRequested(id, nodeName); });
    layout->addWidget(remove);
    return row;
}

#include "moc_category_card.cpp"
