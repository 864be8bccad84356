#include "platform/ui/ist_time_picker.h"

#include "platform/ui/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

IstTimePicker::IstTimePicker(QTime initialTime, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("istTimePicker"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    column->addWidget(new QLabel(QStringLiteral("Select time"), this));

    m_edit = new QTimeEdit(this);
    m_edit->setObjectName(QStringLiteral("timePickerEdit"));
    // A 12-hour clock in the C locale, so AM and PM read the same on every PC.
    m_edit->setLocale(QLocale::c());
    m_edit->setDisplayFormat(QStringLiteral("hh:mm AP"));
    m_edit->setTime(QTime(initialTime.hour(), initialTime.minute()));
    column->addWidget(m_edit);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("timePickerCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    connect(cancel, &QPushButton::clicked, this, [this] { Navigator::popRoute(this); });
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("timePickerOk"));
    connect(ok, &QPushButton::clicked, this, [this] {
        const QTime time(m_edit->time().hour(), m_edit->time().minute());
        Q_EMIT chosen(time);
        Navigator::popRoute(this, QVariant(time));
    });
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
}

QCoro::Task<std::optional<QTime>> showIstTimePicker(const QWidget *context, QTime initialTime,
                                                    std::function<void(QTime)> show)
{
    auto *picker = new IstTimePicker(initialTime);
    if (show)
        QObject::connect(picker, &IstTimePicker::chosen, picker, show);
    const DialogOptions options;
    const Navigator::Result answer = co_await showAppDialog(context, picker, options);
    if (!answer || !answer->canConvert<QTime>())
        co_return std::nullopt;
    co_return answer->toTime();
}

#include "moc_ist_time_picker.cpp"
