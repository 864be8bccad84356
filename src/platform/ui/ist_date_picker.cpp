#include "platform/ui/ist_date_picker.h"

#include "platform/ui/navigator.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

IstDatePicker::IstDatePicker(QDate firstDay, QDate lastDay, QDate initialDay, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("istDatePicker"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    auto *title = new QLabel(QStringLiteral("Select date"), this);
    column->addWidget(title);

    m_calendar = new IstCalendarView(this);
    m_calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    m_calendar->setDays(firstDay, lastDay, initialDay);
    column->addWidget(m_calendar);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("datePickerCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    connect(cancel, &QPushButton::clicked, this, [this] { Navigator::popRoute(this); });
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("datePickerOk"));
    connect(ok, &QPushButton::clicked, this, [this] { choose(m_calendar->selectedDate()); });
    // A double click (or Enter) on a day confirms it at once.
    connect(m_calendar, &QCalendarWidget::activated, this, &IstDatePicker::choose);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
}

void IstDatePicker::choose(QDate day)
{
    Q_EMIT chosen(day);
    Navigator::popRoute(this, QVariant(day));
}

QCoro::Task<std::optional<QDate>> showIstDatePicker(const QWidget *context, QDate firstDay, QDate lastDay,
                                                    QDate initialDay, std::function<void(QDate)> show)
{
    auto *picker = new IstDatePicker(firstDay, lastDay, initialDay);
    if (show)
        QObject::connect(picker, &IstDatePicker::chosen, picker, show);
    const DialogOptions options{.cornerRadius = istPickerCornerRadius};
    const Navigator::Result answer = co_await showAppDialog(context, picker, options);
    if (!answer || !answer->canConvert<QDate>())
        co_return std::nullopt;
    co_return answer->toDate();
}

#include "moc_ist_date_picker.cpp"
