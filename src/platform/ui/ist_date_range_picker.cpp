#include "platform/ui/ist_date_range_picker.h"

#include "platform/ui/ist_date_picker.h"
#include "platform/ui/navigator.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString dayText(QDate day)
{
    return day.isValid() ? day.toString(QStringLiteral("d MMM yyyy")) : QStringLiteral("…");
}

} // namespace

IstDateRangePicker::IstDateRangePicker(QDate firstDay, QDate lastDay, IstDayRange initial, QWidget *parent)
    : QWidget(parent)
    , m_start(qBound(firstDay, initial.first, lastDay))
    , m_end(qBound(firstDay, initial.second, lastDay))
{
    setObjectName(QStringLiteral("istDateRangePicker"));
    if (m_end < m_start)
        std::swap(m_start, m_end);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    column->addWidget(new QLabel(QStringLiteral("Select range"), this));
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("dateRangeSummary"));
    column->addWidget(m_summary);

    m_calendar = new IstCalendarView(this);
    m_calendar->setObjectName(QStringLiteral("dateRangeCalendar"));
    m_calendar->setDays(firstDay, lastDay, m_start);
    connect(m_calendar, &QCalendarWidget::clicked, this, &IstDateRangePicker::pick);
    column->addWidget(m_calendar);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("dateRangeCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    connect(cancel, &QPushButton::clicked, this, [this] { Navigator::popRoute(this); });
    m_save = new QPushButton(QStringLiteral("Save"), this);
    m_save->setObjectName(QStringLiteral("dateRangeSave"));
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (!m_start.isValid() || !m_end.isValid())
            return;
        Q_EMIT chosen({m_start, m_end});
        Navigator::popRoute(this, QVariant(QVariantList{m_start, m_end}));
    });
    buttons->addWidget(cancel);
    buttons->addWidget(m_save);
    column->addLayout(buttons);
    refresh();
}

void IstDateRangePicker::pick(QDate day)
{
    // QCalendarWidget refuses days outside its range; this is the guard for direct calls.
    if (day < m_calendar->minimumDate() || day > m_calendar->maximumDate())
        return;
    if (!m_start.isValid() || m_end.isValid() || day < m_start) {
        m_start = day;
        m_end = QDate();
    } else {
        m_end = day;
    }
    refresh();
}

void IstDateRangePicker::refresh()
{
    m_summary->setText(dayText(m_start) + QStringLiteral(" – ") + dayText(m_end));
    m_save->setEnabled(m_start.isValid() && m_end.isValid());

    m_calendar->setMarkedRange(m_start, m_end);
}

QCoro::Task<std::optional<IstDayRange>> showIstDateRangePicker(const QWidget *context, QDate firstDay,
                                                               QDate lastDay, IstDayRange initial,
                                                               std::function<void(IstDayRange)> show)
{
    auto *picker = new IstDateRangePicker(firstDay, lastDay, initial);
    if (show)
        QObject::connect(picker, &IstDateRangePicker::chosen, picker, show);
    const DialogOptions options{.cornerRadius = istPickerCornerRadius};
    const Navigator::Result answer = co_await showAppDialog(context, picker, options);
    if (!answer)
        co_return std::nullopt;
    const QVariantList days = answer->toList();
    if (days.size() != 2)
        co_return std::nullopt;
    co_return IstDayRange{days.at(0).toDate(), days.at(1).toDate()};
}

#include "moc_ist_date_range_picker.cpp"
