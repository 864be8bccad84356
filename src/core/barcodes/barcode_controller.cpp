#include "core/barcodes/barcode_controller.h"

#include "core/auth/auth_controller.h"
#include "core/auth/request_failure.h"
#include "core/common/user_error_text.h"

#include <QPointer>

BarcodeController::BarcodeController(BarcodeRepository repository, AuthController &auth, QObject *parent)
    : QObject(parent)
    , m_repository(std::move(repository))
    , m_auth(auth)
{
}

QCoro::Task<> BarcodeController::load()
{
    QPointer<BarcodeController> guard(this);
    const RequestGeneration::Token generation = m_loads.next();
    const BarcodeRepository repository = m_repository;
    AuthController &auth = m_auth;

    m_loading = true;
    m_error.reset();
    Q_EMIT changed();

    try {
        const auto list = [repository](QString token) { return repository.list(token, false); };
        const QList<BarcodeEntry> barcodes = co_await auth.authorizedRequest(list);
        if (!guard || !m_loads.isCurrent(generation))
            co_return;
        m_barcodes = barcodes;
    } catch (...) {
        const QString message = userErrorText(std::current_exception());
        if (!guard || !m_loads.isCurrent(generation))
            co_return;
        m_error = message;
    }
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<bool> BarcodeController::createBarcode(std::optional<QString> value, QString idempotencyKey)
{
    const BarcodeRepository repository = m_repository;
    return mutate([repository, value, idempotencyKey](QString token) {
        return callIgnoringReply(repository, &BarcodeRepository::create, token, value, idempotencyKey);
    });
}

QCoro::Task<bool> BarcodeController::updateBarcode(QString barcodeId, QString value)
{
    const BarcodeRepository repository = m_repository;
    return mutate([repository, barcodeId, value](QString token) {
        return callIgnoringReply(repository, &BarcodeRepository::update, token, barcodeId, value);
    });
}

QCoro::Task<bool> BarcodeController::deleteBarcode(QString barcodeId)
{
    const BarcodeRepository repository = m_repository;
    return mutate([repository, barcodeId](QString token) { return repository.remove(token, barcodeId); });
}

QCoro::Task<bool> BarcodeController::connectBarcode(QString barcodeId, QString productId, QString idempotencyKey)
{
    const BarcodeRepository repository = m_repository;
    return mutate([repository, barcodeId, productId, idempotencyKey](QString token) {
        return callIgnoringReply(repository, &BarcodeRepository::connect, token, barcodeId, productId, idempotencyKey);
    });
}

QCoro::Task<bool> BarcodeController::disconnectBarcode(QString barcodeId, QString idempotencyKey)
{
    const BarcodeRepository repository = m_repository;
    return mutate([repository, barcodeId, idempotencyKey](QString token) {
        return callIgnoringReply(repository, &BarcodeRepository::disconnect, token, barcodeId, idempotencyKey);
    });
}

QCoro::Task<bool> BarcodeController::mutate(Request request)
{
    return changeThenReload<BarcodeController>(this, &BarcodeController::m_error, m_auth, std::move(request));
}

#include "moc_barcode_controller.cpp"
