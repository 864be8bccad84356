#include "core/common/list_loader_base.h"

#include "core/common/debouncer.h"
#include "core/common/user_error_text.h"

ListLoaderBase::ListLoaderBase(AuthController &auth, QString failure, QObject *parent)
    : QObject(parent)
    , m_auth(auth)
    , m_failure(std::move(failure))
{
}

void ListLoaderBase::setError(const std::exception_ptr &failure, const QString &otherwise)
{
    m_error = failure ? std::optional<QString>(userErrorText(failure, otherwise)) : std::nullopt;
    m_refused = isRefusal(failure);
    m_staleEditCurrent = currentRecordOfStaleEdit(failure);
}

void ListLoaderBase::delayLoads(Clock &clock, int delayMs)
{
    m_delay = new Debouncer(clock, delayMs, this);
    connect(m_delay, &Debouncer::fired, this, [this] { (void)load(); });
}

void ListLoaderBase::scheduleLoad()
{
    if (m_delay)
        m_delay->restart();
}

void ListLoaderBase::dispose()
{
    if (m_delay)
        m_delay->cancel();
}

#include "moc_list_loader_base.cpp"
