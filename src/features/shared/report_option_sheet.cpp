#include "features/shared/report_option_sheet.h"

#include "platform/ui/navigator.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/label_factory.h"
#include "ui/widgets/painted_row_focus.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Puts the tick at the end of its row.
class OptionRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->decorationPosition = QStyleOptionViewItem::Right;
        option->rect.adjust(24, 0, -24, 0);
    }
};

} // namespace

ReportOptionSheet::ReportOptionSheet(const AppTheme &theme, const QString &title, const QStringList &labels,
                                     std::optional<int> ticked, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("reportOptionSheet"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(24, 16, 24, 8);
    QLabel *heading = createLabel(title, theme, {.role = AppTheme::TitleMedium}, this);
    heading->setObjectName(QStringLiteral("optionSheetTitle"));
    header->addWidget(heading, 1);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("optionSheetClose"));
    close->setAccessibleName(QStringLiteral("Close"));
    close->setIcon(AppIcons::icon(QStringLiteral("close"), theme.colors().ink));
    connect(close, &QToolButton::clicked, this, [this] { Navigator::popRoute(this); });
    header->addWidget(close);
    column->addLayout(header);

    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    column->addWidget(divider);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("optionSheetList"));
    m_list->setAccessibleName(title);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setUniformItemSizes(true);
    const QIcon check = AppIcons::icon(QStringLiteral("check"), theme.colors().primary);
    for (int row = 0; row < labels.size(); ++row) {
        auto *item = new QListWidgetItem(labels.at(row), m_list);
        item->setSizeHint(QSize(0, 48));
        if (ticked == row) {
            QFont bold = theme.font(AppTheme::BodyLarge);
            bold.setWeight(QFont::Bold);
            item->setFont(bold);
            item->setForeground(theme.colors().primary);
            item->setData(Qt::DecorationRole, check);
            item->setData(Qt::AccessibleDescriptionRole, QStringLiteral("Selected"));
        } else {
            item->setFont(theme.font(AppTheme::BodyLarge));
        }
    }
    m_list->setItemDelegate(new OptionRowDelegate(m_list));
    {
        // A list announces its current row whether it shows or not: this one is heard once the
        // sheet is, as the focus comes to it.
        const QSignalBlocker quiet(m_list->selectionModel());
        m_list->setCurrentRow(ticked.value_or(0));
    }
    // The list takes its rows' height, up to what the sheet allows.
    m_list->setMinimumHeight(48 * int(qMin<qsizetype>(labels.size(), 6)));
    const auto pick = [this](QListWidgetItem *item) {
        const int row = m_list->row(item);
        Q_EMIT picked(row);
        Navigator::popRoute(this, QVariant(row));
    };
    connect(m_list, &QListWidget::itemClicked, this, pick);
    connect(m_list, &QListWidget::itemActivated, this, pick);
    column->addWidget(m_list, 1);
    // The sheet's first field: the navigator gives it the focus once the sheet is shown, so the
    // sheet is heard first, then its ticked row (the list alone, focused, would say no row).
    new PaintedRowFocus(m_list);
}

QCoro::Task<std::optional<int>> showReportOptionSheet(const QWidget *context, QString title, QStringList labels,
                                                      std::optional<int> ticked, std::function<void(int)> show)
{
    auto *sheet = new ReportOptionSheet(AppTheme::current(), title, labels, ticked);
    if (show)
        QObject::connect(sheet, &ReportOptionSheet::picked, sheet, show);
    BottomSheetOptions options;
    options.maxFraction = 0.6;
    const Navigator::Result answer = co_await showAppBottomSheet(context, sheet, options);
    if (!answer || !answer->canConvert<int>())
        co_return std::nullopt;
    co_return answer->toInt();
}

#include "moc_report_option_sheet.cpp"
