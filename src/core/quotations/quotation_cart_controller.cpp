#include "core/quotations/quotation_cart_controller.h"

#include "core/auth/auth_controller.h"
#include "core/common/cart_save_problem.h"
#include "core/common/user_error_text.h"

#include <QPointer>

QString QuotationCartController::emptyCartMessage()
{
    return QStringLiteral("Add at least one product before saving the quotation.");
}

QuotationCartController::QuotationCartController(QuotationRepository repository, ProductRepository productRepository,
                                                 AuthController &auth, QObject *parent)
    : QObject(parent)
    , m_repository(std::move(repository))
    , m_productRepository(std::move(productRepository))
    , m_auth(auth)
{
}

QCoro::Task<> QuotationCartController::searchProducts(QString text)
{
    const QString search = text.trimmed();
    // A blank text also drops the replies still on their way, so none refills the list.
    const RequestGeneration::Token generation = m_searches.next();
    if (search.isEmpty()) {
        m_searchResults.clear();
        m_searching = false;
        Q_EMIT changed();
        co_return;
    }
    QPointer<QuotationCartController> guard(this);
    m_searching = true;
    Q_EMIT changed();
    try {
        const ProductRepository products = m_productRepository;
        const auto listProducts = [products, search](QString token) { return products.list(token, search); };
        const ProductPage page = co_await m_auth.authorizedRequest(listProducts);
        if (!guard || !m_searches.isCurrent(generation))
            co_return;
        m_searchResults = page.items;
    } catch (...) {
        const QString message = userErrorText(std::current_exception());
        if (!guard || !m_searches.isCurrent(generation))
            co_return;
        m_error = message;
    }
    m_searching = false;
    Q_EMIT changed();
}

bool QuotationCartController::isEditable(int index) const
{
    return !m_saving && index >= 0 && index < m_lines.size();
}

bool QuotationCartController::addToCart(const Product &product)
{
    if (m_saving)
        return false;
    const auto line = std::find_if(m_lines.begin(), m_lines.end(),
                                   [&product](const CartLine &l) { return l.productId == product.id; });
    bool added = false;
    if (!product.isActive) {
        m_error = QStringLiteral("\"%1\" is inactive and cannot be added.").arg(product.name);
    } else if (line != m_lines.end()) {
        line->quantity += 1;
        added = true;
    } else if (m_lines.size() >= InputLimits::maxLines) {
        m_error = InputLimits::lineCountProblem(m_lines.size() + 1);
    } else {
        CartLine made;
        made.productId = product.id;
        made.productName = product.name;
        made.unitPrice = product.sellingPrice;
        made.quantity = 1;
        m_lines.append(made);
        added = true;
    }
    // What a pick refused before is past once one is added.
    if (added)
        m_error.reset();
    m_searchResults.clear();
    Q_EMIT changed();
    return added;
}

void QuotationCartController::updateQuantity(int index, double quantity)
{
    if (!isEditable(index))
        return;
    m_lines[index].quantity = quantity < 0 ? 0 : quantity;
    Q_EMIT changed();
}

void QuotationCartController::updateItemDiscount(int index, std::optional<double> percent)
{
    if (!isEditable(index))
        return;
    m_lines[index].itemDiscountPercent = percent;
    Q_EMIT changed();
}

void QuotationCartController::markUnreadable(int index, const QString &field, bool unreadable)
{
    if (isEditable(index) && markUnreadableOn(m_lines[index], field, unreadable))
        Q_EMIT changed();
}

void QuotationCartController::removeFromCart(int index)
{
    if (!isEditable(index))
        return;
    m_lines.removeAt(index);
    Q_EMIT changed();
}

void QuotationCartController::setCustomer(std::optional<QString> customerId)
{
    if (m_saving)
        return;
    m_customerId = std::move(customerId);
    Q_EMIT changed();
}

void QuotationCartController::setBillDiscount(std::optional<double> percent)
{
    if (m_saving)
        return;
    m_billDiscountPercent = percent;
    Q_EMIT changed();
}

void QuotationCartController::setNotes(std::optional<QString> notes)
{
    if (m_saving)
        return;
    m_notes = std::move(notes);
    Q_EMIT changed();
}

std::optional<QString> QuotationCartController::billDiscountProblem() const
{
    return m_billDiscountPercent
        ? InputLimits::numberProblem(*m_billDiscountPercent, InputLimits::NumberKind::percent)
        : std::nullopt;
}

QCoro::Task<std::optional<Bill>> QuotationCartController::submit()
{
    if (m_saving)
        co_return std::nullopt;
    const std::optional<QString> discount = billDiscountProblem();
    if (const std::optional<QString> problem = cartSaveProblem(
            m_lines, emptyCartMessage(), cartProblemText(),
            discount ? std::optional(InputLimits::FieldProblem{QStringLiteral("Discount %"), *discount}.text())
                     : std::nullopt,
            m_notes)) {
        m_error = problem;
        Q_EMIT changed();
        co_return std::nullopt;
    }

    QPointer<QuotationCartController> guard(this);
    m_error.reset();
    m_saving = true;
    Q_EMIT changed();

    std::optional<Bill> saved;
    std::optional<QString> failure;
    try {
        CreateQuotationInput input;
        input.customerId = m_customerId;
        input.items = m_lines;
        input.billDiscountPercent = m_billDiscountPercent;
        input.notes = m_notes;
        input.taxMode = BillTaxMode::withGst;
        const QuotationRepository repository = m_repository;
        const QString key = m_createKey.forAttempt();
        const auto createDocument = [repository, input, key](QString token) {
            return repository.create(token, input, key);
        };
        saved = co_await m_auth.authorizedRequest(createDocument);
    } catch (...) {
        failure = userErrorText(std::current_exception());
    }
    if (!guard)
        co_return saved;
    m_saving = false;
    if (failure) {
        m_error = failure;
    } else {
        m_createKey.settle();
        m_lines.clear();
        m_customerId.reset();
        m_billDiscountPercent.reset();
        m_notes.reset();
    }
    Q_EMIT changed();
    co_return saved;
}

#include "moc_quotation_cart_controller.cpp"
