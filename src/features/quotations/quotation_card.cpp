/*
 * Builds the card for one quotation-type document: three lines of text on the left and icon
 * buttons on the right, all inside m_content, which an AppCard then wraps. The constructor decides
 * from the conversion state and the given actions which buttons exist, and addButton creates each
 * one and wires its click. Only the convert and delete buttons are remembered, for setBusy to
 * switch; either may be null.
 */
#include "features/quotations/quotation_card.h"

#include "ui/widgets/label_factory.h"
#include "core/common/date_text.h"
#include "core/common/ist_time.h"
#include "core/common/number_format.h"
#include "ui/theme/app_card.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

QuotationCard::QuotationCard(const AppTheme &theme, const Bill &document, Action onView, Action onConvert,
                             Action onDelete, QWidget *parent)
    : QWidget(parent)
    , m_content(new QWidget)
{
    setObjectName(QStringLiteral("quotationCard"));
    // Having a bill id is what makes a document converted; the status text and the choice of
    // buttons below both follow from it.
    const bool converted = document.convertedToBillId.has_value();
    // This must be m_content's layout and a QHBoxLayout, since addButton fetches it from there and
    // casts it without a check.
    auto *row = new QHBoxLayout(m_content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *details = new QVBoxLayout;
    details->setSpacing(4);
    QLabel *number = createLabel(document.invoiceNumber, theme, {.role = AppTheme::TitleMedium}, m_content);
    number->setObjectName(QStringLiteral("quotationNumber"));
    details->addWidget(number);
    // Whose document and of which day, as the bills list shows a bill's.
    QLabel *party = createLabel(document.customerName.value_or(QStringLiteral("Walk-in")) + QStringLiteral(" · ")
                                    + shortDateText(istDate(document.billDate)),
                                theme, {.role = AppTheme::BodyMedium}, m_content);
    party->setObjectName(QStringLiteral("quotationParty"));
    details->addWidget(party);
    // With a total of 1180 the line reads "₹1180.00 · Pending", or "₹1180.00 · Converted to a
    // bill" once a bill id is set.
    const QString state = converted ? QStringLiteral(" · Converted to a bill") : QStringLiteral(" · Pending");
    QLabel *subtitle = createLabel(formatMoney(document.grandTotal) + state, theme,
                                   {.role = AppTheme::BodyMedium, .color = TextColor::Muted}, m_content);
    subtitle->setObjectName(QStringLiteral("quotationSubtitle"));
    details->addWidget(subtitle);
    // The stretch of 1 gives the text all spare width and keeps the buttons at the right edge.
    row->addLayout(details, 1);

    // Added for every document and not stored, so setBusy leaves it enabled. onView is not tested
    // for being empty, so callers must always supply it.
    addButton(QStringLiteral("picture_as_pdf"), QStringLiteral("viewShareButton"), QStringLiteral("View / share"),
              theme.colors().mutedText, std::move(onView));
    // A converted document gets the check mark even if onConvert and onDelete were passed; both
    // are then ignored.
    if (converted) {
        QLabel *check = createIconLabel(QStringLiteral("check_circle"), 22, theme.colors().primary,
                                        AppIcons::Style::Filled, m_content);
        // The subtitle says it in words: the mark is not read a second time.
        check->setObjectName(QStringLiteral("convertedIcon"));
        row->addWidget(check, 0, Qt::AlignVCenter);
    } else {
        if (onConvert)
            m_convert = addButton(QStringLiteral("receipt"), QStringLiteral("convertButton"),
                                  QStringLiteral("Convert to bill"), theme.colors().mutedText, std::move(onConvert));
        if (onDelete) {
            m_delete = addButton(QStringLiteral("delete"), QStringLiteral("deleteButton"), QString(),
                                 theme.colors().error, std::move(onDelete));
            // The delete button has no tooltip, and addButton copies that empty text into the
            // accessible name, so the name has to be set afterwards.
            m_delete->setAccessibleName(QStringLiteral("Delete"));
        }
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppCard(theme, m_content));
}

void QuotationCard::setBusy(bool busy)
{
    // Both are null on a converted card, and either is null when its action was left out.
    for (QToolButton *button : {m_convert, m_delete}) {
        if (button)
            button->setEnabled(!busy);
    }
}

// Appends to the end of the row, so the order of the calls is the order on screen: view, convert,
// delete.
QToolButton *QuotationCard::addButton(const QString &icon, const QString &name, const QString &toolTip,
                                      const QColor &color, Action action)
{
    auto *button = new QToolButton(m_content);
    button->setObjectName(name);
    button->setIcon(AppIcons::icon(icon, color, AppIcons::Style::Outlined));
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    // The lambda holds its own copy of the action, which therefore lives as long as the
    // connection. An empty std::function would throw when clicked.
    connect(button, &QToolButton::clicked, this, [action] { action(); });
    static_cast<QHBoxLayout *>(m_content->layout())->addWidget(button, 0, Qt::AlignVCenter);
    return button;
}

#include "moc_quotation_card.cpp"
