#include "core/billing/bill_preview_check.h"

#include "core/auth/auth_controller.h"
#include "core/common/user_error_text.h"

#include <QPointer>

BillPreviewCheck::BillPreviewCheck(BillingRepository repository, AuthController &auth, QString failureText,
                                   QObject *parent)
    : QObject(parent)
    , m_repository(std::move(repository))
    , m_auth(auth)
    , m_failureText(std::move(failureText))
{
}

QCoro::Task<> BillPreviewCheck::check(CreateBillInput input)
{
    QPointer<BillPreviewCheck> guard(this);
    const RequestGeneration::Token generation = m_checks.next();
    input.payments.reset();
    const BillingRepository repository = m_repository;
    AuthController &auth = m_auth;
    const QString failureText = m_failureText;
    m_checking = true;
    Q_EMIT changed();

    std::optional<BillPreview> preview;
    std::exception_ptr failure;
    try {
        const auto request = [repository, input](QString token) { return repository.preview(token, input); };
        preview = co_await auth.authorizedRequest(request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard || !m_checks.isCurrent(generation))
        co_return;
    m_preview = std::move(preview);
    m_refusal.reset();
    m_failure.reset();
    if (failure)
        (isRefusal(failure) ? m_refusal : m_failure) = userErrorText(failure, failureText);
    m_checking = false;
    Q_EMIT changed();
}

void BillPreviewCheck::reset()
{
    m_checks.next();
    const bool had = m_checking || m_preview || m_failure;
    m_checking = false;
    m_preview.reset();
    m_failure.reset();
    if (had)
        Q_EMIT changed();
}

#include "moc_bill_preview_check.cpp"
