#include "features/shared/conversion_total_view.h"

#include "core/common/number_format.h"
#include "core/common/paise.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/app_text_field.h"
#include "ui/widgets/label_factory.h"

#include <QLabel>
#include <QVBoxLayout>

ConversionTotalView::ConversionTotalView(QString totalLabel, QWidget *parent)
    : QWidget(parent)
    , m_totalName(std::move(totalLabel))
{
    const AppTheme &theme = AppTheme::current();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_totalLabel = createLabel(QString(), theme, {.role = AppTheme::TitleMedium}, this);
    m_totalLabel->setObjectName(QStringLiteral("conversionTotal"));
    layout->addWidget(m_totalLabel);
    m_dueLabel = createLabel(QString(), theme, {.role = AppTheme::BodySmall, .color = TextColor::Muted}, this);
    m_dueLabel->setObjectName(QStringLiteral("conversionDue"));
    layout->addWidget(m_dueLabel);
    refresh();
}

void ConversionTotalView::setTotal(std::optional<double> total, const QString &unknownText)
{
    m_total = total;
    m_unknownText = unknownText;
    refresh();
}

void ConversionTotalView::setPayment(bool accountChosen, const QString &amountText)
{
    m_accountChosen = accountChosen;
    m_amountText = amountText.trimmed();
    refresh();
}

std::optional<double> ConversionTotalView::paymentAmount() const
{
    if (!m_accountChosen)
        return std::nullopt;
    const std::optional<double> amount = m_amountText.isEmpty() ? m_total : parseDecimal(m_amountText);
    return amount && *amount > 0 ? amount : std::nullopt;
}

bool ConversionTotalView::waitsForTotal() const
{
    return m_accountChosen && m_amountText.isEmpty() && !m_total;
}

QString ConversionTotalView::totalText() const
{
    return m_total ? m_totalName + QStringLiteral(": ") + formatMoney(*m_total) : m_unknownText;
}

QString ConversionTotalView::dueText() const
{
    if (!m_accountChosen) {
        return m_total ? QStringLiteral("No payment will be recorded: %1 stays due.").arg(formatMoney(*m_total))
                       : QStringLiteral("No payment will be recorded: the bill stays fully due.");
    }
    if (m_amountText.isEmpty()) {
        return m_total ? QStringLiteral("Amount left empty: the whole %1 is recorded as paid.").arg(formatMoney(*m_total))
                       : QString();
    }
    const std::optional<double> amount = parseDecimal(m_amountText);
    if (!amount || !m_total)
        return QString();
    if (*amount <= 0)
        return QStringLiteral("No payment will be recorded: %1 stays due.").arg(formatMoney(*m_total));
    const double due = sumRupees({*m_total, -*amount});
    if (due < 0)
        return QStringLiteral("The amount is more than the total.");
    return due > 0 ? QStringLiteral("%1 stays due.").arg(formatMoney(due)) : QStringLiteral("Paid in full.");
}

void ConversionTotalView::describe(AppTextField *amount)
{
    m_described = amount;
    refresh();
}

void ConversionTotalView::refresh()
{
    m_totalLabel->setText(totalText());
    m_totalLabel->setVisible(!m_totalLabel->text().isEmpty());
    m_dueLabel->setText(dueText());
    m_dueLabel->setVisible(!m_dueLabel->text().isEmpty());
    if (m_described)
        m_described->setDescription(m_dueLabel->text());
}

#include "moc_conversion_total_view.cpp"
