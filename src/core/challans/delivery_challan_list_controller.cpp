#include "core/challans/delivery_challan_list_controller.h"

DeliveryChallanListController::DeliveryChallanListController(DeliveryChallanRepository repository,
                                                             AuthController &auth, Clock &clock, QObject *parent)
    : ListLoader(auth, parent)
    , m_repository(std::move(repository))
{
    delayLoads(clock, kSearchDebounceMs);
}

DeliveryChallanListController::Request DeliveryChallanListController::request(std::optional<PageRequest>) const
{
    const std::optional<QString> search = m_search.isEmpty() ? std::nullopt : std::optional<QString>(m_search);
    return authorized([repository = m_repository, search](QString token) { return repository.list(token, search); });
}

void DeliveryChallanListController::setSearch(const QString &text)
{
    m_search = text.trimmed();
    scheduleLoad();
}

#include "moc_delivery_challan_list_controller.cpp"
