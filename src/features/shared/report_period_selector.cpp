#include "features/shared/report_period_selector.h"

#include "core/common/ist_time.h"
#include "core/reports/report_period_controller_mixin.h"
#include "core/reports/report_period_text.h"
#include "features/shared/report_option_sheet.h"
#include "platform/ui/ist_date_picker.h"
#include "platform/ui/ist_date_range_picker.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/app_text_field.h"
#include "ui/widgets/chip_group.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The first day the pickers offer.
const QDate firstReportDay(2020, 1, 1);

// The options of a sheet: labels newest first, and the row of the value in force.
struct PeriodOptions {
    QString title;
    QStringList labels;
    std::optional<int> ticked;
    std::function<void(int row)> pick;
};

PeriodOptions periodOptions(const ReportPeriodSelection &selection, QDate today, const ReportPeriodCallbacks &callbacks)
{
    PeriodOptions options;
    switch (selection.type()) {
    case ReportPeriodType::month: {
        const QDate thisMonth(today.year(), today.month(), 1);
        options.title = QStringLiteral("Select Month");
        for (int i = 0; i < 12; ++i) {
            const QDate month = thisMonth.addMonths(-i);
            options.labels << reportMonthText(month);
            if (month == selection.monthAnchor())
                options.ticked = i;
        }
        options.pick = [thisMonth, callbacks](int row) { callbacks.onMonthChanged(thisMonth.addMonths(-row)); };
        break;
    }
    case ReportPeriodType::year:
        options.title = QStringLiteral("Select Year");
        for (int i = 0; i < 4; ++i) {
            options.labels << QString::number(today.year() - i);
            if (today.year() - i == selection.year())
                options.ticked = i;
        }
        options.pick = [today, callbacks](int row) { callbacks.onYearChanged(today.year() - row); };
        break;
    case ReportPeriodType::quarter: {
        options.title = QStringLiteral("Select Quarter");
        QList<std::pair<int, int>> quarters;
        int year = ReportPeriodSelection::financialYearStartOf(today);
        int quarter = ReportPeriodSelection::quarterIndexOf(today);
        for (int i = 0; i < 12; ++i) {
            quarters << std::pair(year, quarter);
            options.labels << financialQuarterText(year, quarter);
            if (year == selection.financialYearStart() && quarter == selection.quarterIndex())
                options.ticked = i;
            if (--quarter == 0) {
                quarter = 4;
                --year;
            }
        }
        options.pick = [quarters, callbacks](int row) {
            callbacks.onQuarterChanged(quarters.at(row).first, quarters.at(row).second);
        };
        break;
    }
    case ReportPeriodType::financialYear: {
        options.title = QStringLiteral("Select Financial Year");
        const int current = ReportPeriodSelection::financialYearStartOf(today);
        for (int i = 0; i < 4; ++i) {
            options.labels << financialYearText(current - i);
            if (current - i == selection.financialYearStart())
                options.ticked = i;
        }
        options.pick = [current, callbacks](int row) { callbacks.onFinancialYearChanged(current - row); };
        break;
    }
    case ReportPeriodType::day:
    case ReportPeriodType::custom:
        break;
    }
    return options;
}

} // namespace

ReportPeriodCallbacks reportPeriodCallbacksOf(ReportPeriodControllerMixin *controller)
{
    return {
        .onTypeChanged = [controller](ReportPeriodType type) { controller->setPeriodType(type); },
        .onDayChanged = [controller](QDate day) { controller->setDay(day); },
        .onMonthChanged = [controller](QDate month) { controller->setMonth(month); },
        .onYearChanged = [controller](int year) { controller->setYear(year); },
        .onQuarterChanged = [controller](int year, int quarter) { controller->setQuarter(year, quarter); },
        .onFinancialYearChanged = [controller](int year) { controller->setFinancialYear(year); },
        .onCustomRangeChanged = [controller](ReportDayRange days) { controller->setCustomRange(days); },
    };
}

ReportPeriodSelector::ReportPeriodSelector(const AppTheme &theme, Clock &clock, QList<ReportPeriodType> allowedTypes,
                                           ReportPeriodCallbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_clock(clock)
    , m_allowedTypes(std::move(allowedTypes))
    , m_callbacks(std::move(callbacks))
    , m_selection(ReportPeriodSelection::initial(todayIst(clock)))
{
    setObjectName(QStringLiteral("reportPeriodSelector"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    if (m_allowedTypes.size() > 1) {
        m_chips = new ChipGroup(QStringLiteral("Report period"), ChipGroup::Flow::Scrolls, this);
        m_chips->setObjectName(QStringLiteral("periodTypeChips"));
        for (const ReportPeriodType type : std::as_const(m_allowedTypes)) {
            QPushButton *chip = m_chips->addChip(reportPeriodChipText(type));
            chip->setObjectName(QStringLiteral("periodChip") + reportPeriodChipText(type).remove(QLatin1Char(' ')));
            // The chip shows the selection it is given; a click, Space or a screen reader's
            // toggle reports its kind and waits for the selection to come back.
            connect(chip, &QPushButton::toggled, this, [this, type, chip] {
                const QSignalBlocker quiet(chip);
                chip->setChecked(m_selection.type() == type);
                m_callbacks.onTypeChanged(type);
            });
        }
        column->addWidget(m_chips);
    }

    m_field = new AppTextField(theme, QString(), this);
    m_field->setObjectName(QStringLiteral("periodField"));
    m_field->lineEdit()->setReadOnly(true);
    m_field->lineEdit()->setCursor(Qt::PointingHandCursor);
    m_field->setCursor(Qt::PointingHandCursor);
    m_field->setSuffixIcon(AppIcons::icon(QStringLiteral("calendar_today"), theme.colors().mutedText,
                                          AppIcons::Style::Outlined));
    m_field->installEventFilter(this);
    m_field->lineEdit()->installEventFilter(this);
    m_field->setMaximumWidth(420);
    column->addWidget(m_field);
    setSelection(m_selection);
}

void ReportPeriodSelector::setSelection(const ReportPeriodSelection &selection)
{
    m_selection = selection;
    if (m_chips)
        m_chips->setCheckedIndex(int(m_allowedTypes.indexOf(selection.type())));
    m_field->setLabel(reportPeriodFieldLabel(selection.type()));
    m_field->setText(reportPeriodValueText(selection, todayIst(m_clock)));
}

QList<QPushButton *> ReportPeriodSelector::chips() const
{
    return m_chips ? m_chips->chips() : QList<QPushButton *>();
}

bool ReportPeriodSelector::eventFilter(QObject *watched, QEvent *event)
{
    const bool click = event->type() == QEvent::MouseButtonPress &&
                       static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    bool key = false;
    if (event->type() == QEvent::KeyPress) {
        const int pressed = static_cast<QKeyEvent *>(event)->key();
        key = pressed == Qt::Key_Return || pressed == Qt::Key_Enter || pressed == Qt::Key_Space;
    }
    if ((watched == m_field || watched == m_field->lineEdit()) && (click || key)) {
        (void)openPicker();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<> ReportPeriodSelector::openPicker()
{
    try {
        switch (m_selection.type()) {
        case ReportPeriodType::day:
            co_await pickDay();
            break;
        case ReportPeriodType::custom:
            co_await pickCustomRange();
            break;
        default:
            co_await pickOption();
            break;
        }
    } catch (...) {
        // A picker that could not open changes nothing.
    }
}

QCoro::Task<> ReportPeriodSelector::pickOption()
{
    QPointer<ReportPeriodSelector> guard(this);
    const PeriodOptions options = periodOptions(m_selection, todayIst(m_clock), m_callbacks);
    // The pick is reported as the sheet closes: the field shows the new period by the time the
    // focus is back on it, and is heard once, with it.
    const std::function<void(int)> report = [guard, pick = options.pick](int row) {
        if (guard)
            pick(row);
    };
    co_await showReportOptionSheet(this, options.title, options.labels, options.ticked, report);
}

QCoro::Task<> ReportPeriodSelector::pickDay()
{
    QPointer<ReportPeriodSelector> guard(this);
    const QDate today = todayIst(m_clock);
    const std::function<void(QDate)> show = [guard](QDate day) {
        if (guard)
            guard->m_callbacks.onDayChanged(day);
    };
    co_await showIstDatePicker(this, firstReportDay, today, m_selection.day(), show);
}

QCoro::Task<> ReportPeriodSelector::pickCustomRange()
{
    QPointer<ReportPeriodSelector> guard(this);
    const QDate today = todayIst(m_clock);
    const ReportDayRange shown = m_selection.range(today);
    const IstDayRange initial{shown.first, qMin(shown.last, today)};
    const std::function<void(IstDayRange)> show = [guard](IstDayRange days) {
        if (guard)
            guard->m_callbacks.onCustomRangeChanged({days.first, days.second});
    };
    co_await showIstDateRangePicker(this, firstReportDay, today, initial, show);
}

#include "moc_report_period_selector.cpp"
