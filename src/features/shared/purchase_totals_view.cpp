#include "features/shared/purchase_totals_view.h"

#include "ui/widgets/label_factory.h"
#include "core/common/number_format.h"
#include "ui/theme/app_theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

const QString rowLabels[] = {QStringLiteral("Subtotal"), QStringLiteral("CGST"), QStringLiteral("SGST"),
                             QStringLiteral("IGST"), QStringLiteral("Grand total")};
constexpr int grandRow = 4;

} // namespace

PurchaseTotalsView::PurchaseTotalsView(const AppTheme &theme, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("purchaseTotals"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_estimate = createLabel(QString(), theme, {.role = AppTheme::TitleSmall}, this);
    m_estimate->setObjectName(QStringLiteral("estimatedTotal"));
    m_estimate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    column->addWidget(m_estimate);

    m_box = new QFrame(this);
    m_box->setObjectName(QStringLiteral("totalsBox"));
    m_box->setFrameShape(QFrame::StyledPanel);
    auto *rows = new QVBoxLayout(m_box);
    rows->setContentsMargins(12, 12, 12, 12);
    rows->setSpacing(6);
    for (int i = 0; i < grandRow; ++i)
        addRow(theme, rowLabels[i], false);
    auto *divider = new QFrame(m_box);
    divider->setFrameShape(QFrame::HLine);
    rows->addWidget(divider);
    addRow(theme, rowLabels[grandRow], true);
    m_refreshing = new QProgressBar(m_box);
    m_refreshing->setObjectName(QStringLiteral("previewRefreshing"));
    m_refreshing->setRange(0, 0);
    m_refreshing->setTextVisible(false);
    m_refreshing->setFixedHeight(2);
    rows->addWidget(m_refreshing);
    column->addWidget(m_box);
}

void PurchaseTotalsView::addRow(const AppTheme &theme, const QString &label, bool strong)
{
    auto *row = new QWidget(m_box);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const AppTheme::TextRole role = strong ? AppTheme::TitleMedium : AppTheme::BodyMedium;
    layout->addWidget(createLabel(label, theme, {.role = role}, row));
    layout->addStretch(1);
    QLabel *amount = createLabel(QString(), theme, {.role = role, .wordWrap = false}, row);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(amount);
    m_box->layout()->addWidget(row);
    m_rows.append(row);
    m_amounts.append(amount);
}

void PurchaseTotalsView::setFigures(const std::optional<PurchasePreview> &preview, double estimatedGrandTotal,
                                    bool previewLoading)
{
    m_estimate->setVisible(!preview);
    m_box->setVisible(preview.has_value());
    if (!preview) {
        m_estimate->setText(previewLoading ? QStringLiteral("Calculating…")
                                           : QStringLiteral("Estimated total: ") + formatMoney(estimatedGrandTotal));
        return;
    }
    const double amounts[] = {preview->taxableAmount, preview->cgstAmount, preview->sgstAmount, preview->igstAmount,
                              preview->grandTotal};
    for (int i = 0; i <= grandRow; ++i) {
        m_amounts[i]->setText(formatMoney(amounts[i]));
        // The tax rows show only when there is tax under them.
        m_rows[i]->setVisible(i == 0 || i == grandRow || amounts[i] > 0);
    }
    m_refreshing->setVisible(previewLoading);
}

QLabel *PurchaseTotalsView::amountOf(const QString &label) const
{
    for (int i = 0; i <= grandRow; ++i) {
        if (rowLabels[i] == label)
            return !m_box->isHidden() && !m_rows[i]->isHidden() ? m_amounts[i] : nullptr;
    }
    return nullptr;
}

#include "moc_purchase_totals_view.cpp"
