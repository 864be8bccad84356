#include "core/challans/delivery_challan_entry_controller.h"

#include "core/auth/auth_controller.h"
#include "core/common/cart_save_problem.h"
#include "core/common/user_error_text.h"

#include <QPointer>

#include <algorithm>

DeliveryChallanEntryController::DeliveryChallanEntryController(DeliveryChallanRepository challans,
                                                               ProductRepository products, AuthController &auth,
                                                               QObject *parent)
    : QObject(parent)
    , m_challans(std::move(challans))
    , m_products(std::move(products))
    , m_auth(auth)
{
}

bool DeliveryChallanEntryController::holdsEntries() const
{
    return !m_cart.isEmpty() || m_customerId || !m_notes.value_or(QString()).trimmed().isEmpty();
}

QCoro::Task<> DeliveryChallanEntryController::searchProducts(QString query)
{
    QPointer<DeliveryChallanEntryController> guard(this);
    const QString text = query.trimmed();
    const RequestGeneration::Token generation = m_searches.next();
    if (text.isEmpty()) {
        // Whatever search was running is superseded, so its flag goes with it.
        m_results.clear();
        m_searching = false;
        Q_EMIT changed();
        co_return;
    }
    m_searching = true;
    Q_EMIT changed();
    try {
        const ProductRepository products = m_products;
        const auto listProducts = [products, text](QString token) { return products.list(token, text); };
        const ProductPage page = co_await m_auth.authorizedRequest(listProducts);
        if (!guard || !m_searches.isCurrent(generation))
            co_return;
        m_results = page.items;
    } catch (...) {
        const QString message = userErrorText(std::current_exception());
        if (!guard || !m_searches.isCurrent(generation))
            co_return;
        m_error = message;
    }
    m_searching = false;
    Q_EMIT changed();
}

void DeliveryChallanEntryController::addToCart(const Product &product)
{
    auto line = std::find_if(m_cart.begin(), m_cart.end(),
                             [&product](const DeliveryChallanCartLine &l) { return l.productId == product.id; });
    if (line != m_cart.end())
        line->quantity += 1;
    else if (m_cart.size() >= InputLimits::maxLines)
        m_error = InputLimits::lineCountProblem(m_cart.size() + 1);
    else
        m_cart.append({product.id, product.name, 1});
    m_results.clear();
    Q_EMIT changed();
}

std::optional<InputLimits::FieldProblem> DeliveryChallanEntryController::lineProblem(int index) const
{
    if (index < 0 || index >= m_cart.size() || m_cart[index].quantity <= 0)
        return std::nullopt;
    const std::optional<QString> problem =
        InputLimits::numberProblem(m_cart[index].quantity, InputLimits::NumberKind::quantity);
    if (!problem)
        return std::nullopt;
    return InputLimits::FieldProblem{QStringLiteral("Qty"), *problem};
}

void DeliveryChallanEntryController::updateQuantity(int index, double quantity)
{
    if (index < 0 || index >= m_cart.size())
        return;
    m_cart[index].quantity = quantity < 0 ? 0 : quantity;
    Q_EMIT changed();
}

void DeliveryChallanEntryController::removeFromCart(int index)
{
    if (index < 0 || index >= m_cart.size())
        return;
    m_cart.removeAt(index);
    Q_EMIT changed();
}

void DeliveryChallanEntryController::setCustomer(std::optional<QString> customerId)
{
    m_customerId = std::move(customerId);
    Q_EMIT changed();
}

void DeliveryChallanEntryController::setNotes(const QString &notes)
{
    m_notes = notes;
    Q_EMIT changed();
}

QCoro::Task<std::optional<DeliveryChallan>> DeliveryChallanEntryController::submit()
{
    QPointer<DeliveryChallanEntryController> guard(this);
    std::optional<QString> limits = InputLimits::lineCountProblem(m_cart.size());
    for (int index = 0; !limits && index < m_cart.size(); ++index) {
        if (const std::optional<InputLimits::FieldProblem> line = lineProblem(index))
            limits = line->textForLine(m_cart[index].productName);
    }
    if (const std::optional<QString> problem = cartSaveProblem(
            m_cart, QStringLiteral("Add at least one product before saving."), limits, std::nullopt, m_notes)) {
        m_error = problem;
        Q_EMIT changed();
        co_return std::nullopt;
    }
    m_error.reset();
    m_saving = true;
    Q_EMIT changed();
    try {
        const DeliveryChallanRepository challans = m_challans;
        const CreateDeliveryChallanInput input{m_customerId, m_cart, m_notes};
        const QString key = m_createKey.forAttempt();
        const auto createChallan = [challans, input, key](QString token) { return challans.create(token, input, key); };
        DeliveryChallan saved = co_await m_auth.authorizedRequest(createChallan);
        if (!guard)
            co_return std::nullopt;
        m_createKey.settle();
        m_cart.clear();
        m_customerId.reset();
        m_notes.reset();
        m_saving = false;
        Q_EMIT changed();
        co_return saved;
    } catch (...) {
        const QString message = userErrorText(std::current_exception());
        if (!guard)
            co_return std::nullopt;
        m_error = message;
        m_saving = false;
        Q_EMIT changed();
        co_return std::nullopt;
    }
}

#include "moc_delivery_challan_entry_controller.cpp"
