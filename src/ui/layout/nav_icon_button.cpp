#include "ui/layout/nav_icon_button.h"

#include "ui/widgets/label_factory.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

NavIconButton::NavIconButton(const NavIcon &icon, const QString &label, bool selected, bool emphasised,
                             const AppTheme &theme, QWidget *parent)
    : QAbstractButton(parent)
    , m_selected(selected)
    , m_emphasised(emphasised)
{
    setObjectName(QStringLiteral("navIcon"));
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    const QColor ink = selected ? QColor(0x1D, 0x4E, 0xD8)
                                : (emphasised ? QColor(0x25, 0x63, 0xEB) : QColor(0x64, 0x74, 0x8B));
    const int size = emphasised ? 27 : 21;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 6, 8, 6);
    column->setSpacing(2);
    column->addWidget(createIconLabel(icon.name, size, ink, icon.style, this), 0, Qt::AlignHCenter);
    QLabel *text = createLabel(label, theme, {.role = AppTheme::LabelSmall, .wordWrap = false}, this);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, ink);
    text->setPalette(palette);
    column->addWidget(text, 0, Qt::AlignHCenter);
    for (QLabel *child : findChildren<QLabel *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void NavIconButton::paintEvent(QPaintEvent *)
{
    if (!m_selected && !underMouse() && !hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(path, m_selected ? QColor(0xEF, 0xF6, 0xFF) : QColor(0, 0, 0, 12));
}

#include "moc_nav_icon_button.cpp"
