/*
 * Draws a pill-shaped chip around a name, with an optional delete button inside. The chip deletes
 * nothing itself: a click on the mark is passed on as deleteRequested(), and the owner calls
 * setDeleting() to block the mark while it works.
 */
#include "features/settings/removable_chip.h"

#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/label_factory.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace {

constexpr int removableChipHeight = 32;
constexpr int removableChipMarkSize = 18;

} // namespace

RemovableChip::RemovableChip(const AppTheme &theme, const QString &name, bool removable, QWidget *parent)
    : QWidget(parent)
    , m_name(name)
    , m_fill(theme.colors().lightFill)
    , m_border(theme.colors().outlineVariant)
{
    setFixedHeight(removableChipHeight);
    // Maximum makes the width hint the upper limit, so a layout does not stretch the chip beyond
    // its text and mark.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    // The right margin shrinks from 12 to 6 when the mark stands there.
    row->setContentsMargins(12, 0, removable ? 6 : 12, 0);
    row->setSpacing(4);
    QLabel *label = createLabel(name, theme, {.role = AppTheme::LabelLarge, .wordWrap = false}, this);
    label->setObjectName(QStringLiteral("chipLabel"));
    row->addWidget(label);
    if (removable) {
        m_delete = new QToolButton(this);
        m_delete->setObjectName(QStringLiteral("chipDeleteMark"));
        m_delete->setIcon(AppIcons::icon(QStringLiteral("cancel"), theme.colors().mutedText));
        m_delete->setIconSize(QSize(removableChipMarkSize, removableChipMarkSize));
        m_delete->setAutoRaise(true);
        m_delete->setToolTip(QStringLiteral("Delete"));
        m_delete->setAccessibleName(QStringLiteral("Delete ") + name);
        connect(m_delete, &QToolButton::clicked, this, &RemovableChip::deleteRequested);
        row->addWidget(m_delete);
    }
}

void RemovableChip::setDeleting(bool deleting)
{
    // A chip that is not removable has no mark, and the call then does nothing.
    if (m_delete)
        m_delete->setEnabled(!deleting);
}

void RemovableChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_border, 1));
    painter.setBrush(m_fill);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Half the height as radius makes the ends semicircles: the box is 31 high, so 15.5.
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

#include "moc_removable_chip.cpp"
