/*
 * Shows a bill form's totals as either one estimate line or a box of rows, depending on whether
 * the controller has a preview. showState is the way in: it turns a new preview into entries,
 * showEntries updates or rebuilds the rows from them, and the resulting texts are then passed on
 * to be heard. The shown labels and amount labels are parallel lists describing the box, and must
 * change together.
 */
#include "features/billing/bill_totals_panel.h"

#include "core/billing/billing_controller.h"
#include "ui/widgets/label_factory.h"
#include "core/common/number_format.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/figure_stop.h"
#include "ui/widgets/spoken_status.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

// The theme is kept by reference and must outlive the panel. Both the estimate and the box are
// made here once; showState picks which of them is seen.
BillTotalsPanel::BillTotalsPanel(const AppTheme &theme, QWidget *parent)
    : QWidget(parent)
    , m_theme(theme)
    , m_stop(new FigureStop(this))
{
    setObjectName(QStringLiteral("billTotals"));
    auto *column = new QVBoxLayout(this);
    // Room for the focus ring around the figures.
    column->setContentsMargins(3, 3, 3, 3);
    column->setSpacing(0);
    m_estimate = createLabel(QString(), theme, {.role = AppTheme::BodyMedium}, this);
    m_estimate->setObjectName(QStringLiteral("totalsEstimate"));
    m_estimate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    column->addWidget(m_estimate);

    m_box = new QFrame(this);
    m_box->setObjectName(QStringLiteral("totalsBox"));
    m_box->setFrameShape(QFrame::StyledPanel);
    auto *boxColumn = new QVBoxLayout(m_box);
    boxColumn->setContentsMargins(12, 8, 12, 8);
    boxColumn->setSpacing(0);
    // The rows get a layout of their own, so showEntries can empty it without touching the
    // progress bar below.
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(2);
    boxColumn->addLayout(m_rows);
    m_refreshing = new QProgressBar(m_box);
    m_refreshing->setObjectName(QStringLiteral("totalsRefreshing"));
    // An empty range makes the bar show activity without a percentage.
    m_refreshing->setRange(0, 0);
    m_refreshing->setTextVisible(false);
    m_refreshing->setFixedHeight(2);
    boxColumn->addWidget(m_refreshing);
    column->addWidget(m_box);
}

void BillTotalsPanel::showState(const BillingController &controller)
{
    const std::optional<BillPreview> &preview = controller.preview();
    m_estimate->setVisible(!preview);
    m_box->setVisible(preview.has_value());
    if (!preview) {
        // Forgetting the revision and the last spoken total makes the next preview fill the box
        // and be heard, even if its figures equal the previous ones.
        m_shownRevision = -1;
        m_saidTotal.clear();
        // Put away with the box, the grand total would be heard again, as it last stood, when the
        // box comes back with the next preview.
        if (m_grandTotal)
            m_grandTotal->showQuietly(m_grandTotal->text());
        m_estimate->setText(controller.isPreviewLoading()
                                ? QStringLiteral("Calculating…")
                                : QStringLiteral("Estimated subtotal: ") + formatMoney(controller.estimatedSubtotal())
                                      + QStringLiteral(" (excl. tax)"));
        m_stop->say(QStringLiteral("Total"), m_estimate->text());
        return;
    }
    // Set before the revision check, so the bar follows the loading state while the rows stay as
    // they are.
    m_refreshing->setVisible(controller.isPreviewLoading());
    // Every applied preview moves the rows' revision; typing alone does not rebuild the box.
    if (m_shownRevision == controller.rowsRevision())
        return;
    m_shownRevision = controller.rowsRevision();
    QList<Entry> entries;
    entries.append({QStringLiteral("Subtotal"), preview->subtotal});
    // The discount is entered with its sign turned: 50 off becomes a row of -50.
    if (preview->billDiscountAmount > 0)
        entries.append({QStringLiteral("Bill discount"), -preview->billDiscountAmount});
    entries.append({QStringLiteral("Taxable amount"), preview->taxableAmount});
    const std::pair<const char *, double> taxes[] = {{"CGST", preview->cgstAmount},
                                                     {"SGST", preview->sgstAmount},
                                                     {"IGST", preview->igstAmount},
                                                     {"Cess", preview->cessAmount},
                                                     {"GLS", preview->glsAmount}};
    // Taxes at zero get no row, so the set of labels can differ from one preview to the next, and
    // showEntries then rebuilds the box.
    for (const auto &[label, amount] : taxes) {
        if (amount > 0)
            entries.append({QString::fromLatin1(label), amount});
    }
    // Rounding can go up or down, so the test is for any value but zero, not for one above it.
    if (const double roundOff = controller.previewRoundOff(); roundOff != 0)
        entries.append({QStringLiteral("Round off"), roundOff});
    entries.append({grandTotalLabel(), preview->grandTotal});
    // An edit keeps the credit notes applied to the bill: they come off its due as they did.
    for (const DueNote &note : controller.creditNotesKept())
        entries.append({QStringLiteral("Credit note ") + note.number, note.dueReduction});
    // The due from every payment the save keeps, not only the one the preview was sent.
    if (const double due = controller.dueOnSave().value_or(0); due > 0)
        entries.append({QStringLiteral("Due"), due});
    showEntries(entries);
    // Both calls depend on showEntries having run: rowTexts reads the labels in the box, and
    // sayGrandTotal needs the grand total's label to exist.
    m_stop->say(QStringLiteral("Total"), rowTexts().join(QStringLiteral(", ")));
    sayGrandTotal(entries);
}

// The grand total starts the sentence and the due is added to it, so the due entry must come after
// it in the list. Totals of 118 and 18 give "Grand total ₹118.00, due ₹18.00". The same sentence
// is not said twice in a row.
void BillTotalsPanel::sayGrandTotal(const QList<Entry> &entries)
{
    QString said;
    for (const Entry &entry : entries) {
        if (entry.label == grandTotalLabel())
            said = QStringLiteral("Grand total ") + formatMoney(entry.amount);
        else if (entry.label == QLatin1String("Due"))
            said += QStringLiteral(", due ") + formatMoney(entry.amount);
    }
    if (!m_grandTotal || said == m_saidTotal)
        return;
    m_saidTotal = said;
    m_grandTotal->say(m_grandTotal->text(), said);
}

// Child widgets are painted over their parent, so the ring shows in the margin the constructor
// leaves free.
void BillTotalsPanel::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    FigureStop::paintRing(this, m_theme.colors().primary);
}

// This label is also the key by which showEntries and sayGrandTotal find the grand total among the
// entries, so all of them must take it from here.
QString BillTotalsPanel::grandTotalLabel()
{
    return QStringLiteral("Grand total");
}

void BillTotalsPanel::showEntries(const QList<Entry> &entries)
{
    QStringList labels;
    for (const Entry &entry : entries)
        labels << entry.label;
    // The same rows as shown: only their amounts change, and nothing around them is laid out again.
    if (labels == m_shownLabels) {
        // Equal labels mean equal count and order, so entry i belongs to amount label i. The grand
        // total is changed quietly here because sayGrandTotal speaks it afterwards, together with
        // the due.
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (m_amounts[i] != m_grandTotal)
                m_amounts[i]->setText(formatMoney(entries[i].amount));
            else if (m_grandTotal->text() != formatMoney(entries[i].amount))
                m_grandTotal->showQuietly(formatMoney(entries[i].amount));
        }
        return;
    }
    // takeAt hands over the layout item but not its widget, so both are deleted. The amount labels
    // die with their rows, which is why the pointers to them are dropped right after.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        if (QWidget *widget = item->widget())
            delete widget;
        delete item;
    }
    m_amounts.clear();
    m_grandTotal = nullptr;
    // New rows are a new line to hear.
    m_saidTotal.clear();
    m_shownLabels = labels;
    for (const Entry &entry : entries) {
        const bool grandTotal = entry.label == grandTotalLabel();
        if (grandTotal) {
            // The divider sits in the same layout as the rows but gets no place in m_amounts,
            // which keeps that list in step with the entries.
            auto *divider = new QFrame(m_box);
            divider->setFrameShape(QFrame::HLine);
            divider->setFrameShadow(QFrame::Plain);
            m_rows->addWidget(divider);
        }
        m_amounts << addRow(entry.label, entry.amount, grandTotal);
    }
}

// An emphasised row also sets m_grandTotal, which the quiet updates and the spoken total rely on.
// The object names given here are what rowTexts searches for, so they must match there.
QLabel *BillTotalsPanel::addRow(const QString &label, double amount, bool emphasised)
{
    const AppTheme::TextRole role = emphasised ? AppTheme::TitleMedium : AppTheme::BodyMedium;
    auto *row = new QWidget(m_box);
    row->setObjectName(QStringLiteral("totalsRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    QLabel *name = createLabel(label, m_theme, {.role = role, .wordWrap = false}, row);
    name->setObjectName(QStringLiteral("totalsLabel"));
    layout->addWidget(name, 1);
    QLabel *value = nullptr;
    if (emphasised) {
        // Heard as it changes, with the due (sayGrandTotal).
        m_grandTotal = new SpokenStatus(m_theme, {.role = role, .wordWrap = false}, row);
        m_grandTotal->showQuietly(formatMoney(amount));
        value = m_grandTotal;
    } else {
        value = createLabel(formatMoney(amount), m_theme, {.role = role, .wordWrap = false}, row);
    }
    value->setObjectName(QStringLiteral("totalsAmount"));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(value);
    m_rows->addWidget(row);
    return value;
}

QStringList BillTotalsPanel::rowTexts() const
{
    QStringList out;
    // isHidden tells whether the box itself was put away, so the rows can be read before the panel
    // is on screen, where isVisible would still be false.
    if (m_box->isHidden())
        return out;
    for (int i = 0; i < m_rows->count(); ++i) {
        QWidget *row = m_rows->itemAt(i)->widget();
        // Skips the divider. Rows that pass come from addRow and hold both labels, so the lookups
        // below need no null check.
        if (!row || row->objectName() != QLatin1String("totalsRow"))
            continue;
        out << row->findChild<QLabel *>(QStringLiteral("totalsLabel"))->text() + QStringLiteral(": ")
                   + row->findChild<QLabel *>(QStringLiteral("totalsAmount"))->text();
    }
    return out;
}

// Empty while the box is shown, although the hidden label still holds its last text.
QString BillTotalsPanel::estimateText() const
{
    return m_estimate->isHidden() ? QString() : m_estimate->text();
}

// The bar keeps its own shown state when the box is put away, so the box is checked too.
bool BillTotalsPanel::isRefreshing() const
{
    return !m_box->isHidden() && !m_refreshing->isHidden();
}

#include "moc_bill_totals_panel.cpp"
