#include "ui/widgets/search_field.h"

#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"

#include <QPainter>

namespace {
constexpr int searchIconSize = 20;
// From the box's edge to the magnifier: the style's border and padding.
constexpr int iconInset = 12;
constexpr int iconGap = 8;
} // namespace

SearchField::SearchField(const AppTheme &theme, const QString &placeholder, const QString &objectName,
                         QWidget *parent)
    : QLineEdit(parent)
    , m_icon(AppIcons::icon(QStringLiteral("search"), theme.colors().mutedText))
{
    setObjectName(objectName);
    setPlaceholderText(placeholder);
    setAccessibleName(placeholder);
    // The style's padding already keeps the text iconInset from the edge.
    setTextMargins(searchIconSize + iconGap, 0, 0, 0);
}

void SearchField::setIcon(const QIcon &icon)
{
    m_icon = icon;
    update();
}

QRect SearchField::iconRect() const
{
    // The caret spans the text's line wherever the style puts it, so its middle is the text's.
    const int middle = cursorRect().center().y();
    return QRect(iconInset, middle - searchIconSize / 2, searchIconSize, searchIconSize);
}

void SearchField::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    m_icon.paint(&painter, iconRect(), Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
}

#include "moc_search_field.cpp"
