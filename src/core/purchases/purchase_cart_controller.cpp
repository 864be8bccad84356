#include "core/purchases/purchase_cart_controller.h"

#include "core/auth/auth_controller.h"
#include "core/common/gstin_check.h"
#include "core/common/debouncer.h"
#include "core/common/number_format.h"
#include "core/common/paise.h"
#include "core/common/user_error_text.h"

#include <QPointer>

#include <algorithm>

namespace {

QString unreadableKey(const QString &productId, PurchaseLineField field)
{
    return productId + QLatin1Char('|') + QString::number(int(field));
}

QString fieldWords(PurchaseLineField field)
{
    switch (field) {
    case PurchaseLineField::quantity:
        return QStringLiteral("quantity");
    case PurchaseLineField::rate:
        return QStringLiteral("rate");
    case PurchaseLineField::cgstPercent:
        return QStringLiteral("CGST %");
    case PurchaseLineField::sgstPercent:
        return QStringLiteral("SGST %");
    case PurchaseLineField::igstPercent:
        return QStringLiteral("IGST %");
    }
    return {};
}

} // namespace

PurchaseCartController::PurchaseCartController(PurchaseRepository purchases, ProductRepository products,
                                               AuthController &auth, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_purchases(std::move(purchases))
    , m_auth(auth)
    , m_clock(clock)
    , m_products(std::move(products))
    , m_previewDelay(new Debouncer(clock, previewDelayMs, this))
{
    connect(m_previewDelay, &Debouncer::fired, this, [this] { (void)requestPreview(); });
}

Json PurchaseCartController::draft() const
{
    Json entered = Json::object();
    entered["supplierId"] = m_supplier ? toJson(m_supplier->id) : Json(nullptr);
    entered["supplierName"] = toJson(m_supplierName.trimmed());
    entered["supplierPhone"] = toJson(m_supplierPhone.trimmed());
    entered["supplierGstin"] = toJson(m_supplierGstin.value_or(QString()).trimmed());
    Json lines = Json::array();
    for (const PurchaseCartLine &line : m_cart)
        lines.push_back(line.toJson());
    entered["items"] = std::move(lines);
    entered["notes"] = toJson(m_notes.value_or(QString()));
    return entered;
}

bool PurchaseCartController::isUnreadable(const QString &productId, PurchaseLineField field) const
{
    return m_unreadable.contains(unreadableKey(productId, field));
}

std::optional<InputLimits::FieldProblem> PurchaseCartController::lineProblem(int index) const
{
    using InputLimits::FieldProblem;
    using InputLimits::NumberKind;
    if (index < 0 || index >= m_cart.size())
        return std::nullopt;
    const PurchaseCartLine &line = m_cart[index];
    if (line.quantity > 0) {
        if (const std::optional<QString> problem = InputLimits::numberProblem(line.quantity, NumberKind::quantity))
            return FieldProblem{QStringLiteral("Qty"), *problem};
    }
    if (const std::optional<QString> problem = InputLimits::numberProblem(line.purchaseRate, NumberKind::amount))
        return FieldProblem{QStringLiteral("Rate"), *problem};
    if (const std::optional<QString> problem =
            InputLimits::taxRatesProblem(line.cgstPercent, line.sgstPercent, line.igstPercent))
        return FieldProblem{QStringLiteral("GST"), *problem};
    return std::nullopt;
}

double PurchaseCartController::estimatedGrandTotal() const
{
    return sumRupees(m_cart, &PurchaseCartLine::estimatedTotal);
}

QCoro::Task<> PurchaseCartController::searchProducts(QString query)
{
    QPointer<PurchaseCartController> guard(this);
    const RequestGeneration::Token generation = m_searches.next();
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty()) {
        m_searchResults.clear();
        m_searching = false;
        m_answeredQuery.reset();
        Q_EMIT changed();
        co_return;
    }
    m_searching = true;
    m_answeredQuery.reset();
    Q_EMIT changed();
    try {
        const ProductRepository products = m_products;
        const auto listProducts = [products, trimmed](QString token) { return products.list(token, trimmed); };
        const ProductPage page = co_await m_auth.authorizedRequest(listProducts);
        if (!guard || !m_searches.isCurrent(generation))
            co_return;
        m_searchResults = page.items;
        m_answeredQuery = trimmed;
    } catch (...) {
        const QString message = userErrorText(std::current_exception());
        if (!guard || !m_searches.isCurrent(generation))
            co_return;
        m_error = message;
    }
    m_searching = false;
    Q_EMIT changed();
}

void PurchaseCartController::addToCart(const Product &product)
{
    const auto same = std::find_if(m_cart.begin(), m_cart.end(),
                                   [&product](const PurchaseCartLine &line) { return line.productId == product.id; });
    if (same != m_cart.end())
        same->quantity += 1;
    else if (m_cart.size() >= InputLimits::maxLines)
        m_error = InputLimits::lineCountProblem(m_cart.size() + 1);
    else
        m_cart.append({product.id, product.name, product.purchasePrice, 0, 0, 0, 1});
    m_searchResults.clear();
    schedulePreview();
}

QCoro::Task<bool> PurchaseCartController::createProduct(QString name, double purchasePrice, double sellingPrice,
                                                        QString idempotencyKey)
{
    QPointer<PurchaseCartController> guard(this);
    m_error.reset();
    Q_EMIT changed();
    try {
        const ProductRepository products = m_products;
        const ProductInput input = ProductInput::quick(name, purchasePrice, sellingPrice);
        const auto create = [products, input, idempotencyKey](QString token) {
            return products.create(token, input, idempotencyKey);
        };
        const Product product = co_await m_auth.authorizedRequest(create);
        if (!guard)
            co_return false;
        addToCart(product);
        co_return true;
    } catch (...) {
        const QString message = userErrorText(std::current_exception());
        if (!guard)
            co_return false;
        m_error = message;
        Q_EMIT changed();
        co_return false;
    }
}

void PurchaseCartController::updateQuantity(int index, double value)
{
    if (index < 0 || index >= m_cart.size())
        return;
    m_cart[index].quantity = value < 0 ? 0 : value;
    schedulePreview();
}

void PurchaseCartController::updateRate(int index, double value)
{
    if (index < 0 || index >= m_cart.size())
        return;
    m_cart[index].purchaseRate = value;
    schedulePreview();
}

void PurchaseCartController::updateCgstPercent(int index, double value)
{
    if (index < 0 || index >= m_cart.size())
        return;
    m_cart[index].cgstPercent = value;
    schedulePreview();
}

void PurchaseCartController::updateSgstPercent(int index, double value)
{
    if (index < 0 || index >= m_cart.size())
        return;
    m_cart[index].sgstPercent = value;
    schedulePreview();
}

void PurchaseCartController::updateIgstPercent(int index, double value)
{
    if (index < 0 || index >= m_cart.size())
        return;
    m_cart[index].igstPercent = value;
    schedulePreview();
}

void PurchaseCartController::updateLineField(int index, PurchaseLineField field, const QString &text)
{
    if (index < 0 || index >= m_cart.size())
        return;
    const QString trimmed = text.trimmed();
    const std::optional<double> value = parseDecimal(trimmed);
    const bool unreadable = !value && !trimmed.isEmpty() && field != PurchaseLineField::quantity;
    setUnreadable(m_cart[index].productId, field, unreadable);
    if (unreadable) {
        Q_EMIT changed();
        return;
    }
    const double number = value.value_or(0);
    switch (field) {
    case PurchaseLineField::quantity:
        updateQuantity(index, number);
        break;
    case PurchaseLineField::rate:
        updateRate(index, number);
        break;
    case PurchaseLineField::cgstPercent:
        updateCgstPercent(index, number);
        break;
    case PurchaseLineField::sgstPercent:
        updateSgstPercent(index, number);
        break;
    case PurchaseLineField::igstPercent:
        updateIgstPercent(index, number);
        break;
    }
}

void PurchaseCartController::removeFromCart(int index)
{
    if (index < 0 || index >= m_cart.size())
        return;
    const QString productId = m_cart.takeAt(index).productId;
    for (PurchaseLineField field : {PurchaseLineField::rate, PurchaseLineField::cgstPercent,
                                    PurchaseLineField::sgstPercent, PurchaseLineField::igstPercent})
        setUnreadable(productId, field, false);
    schedulePreview();
}

void PurchaseCartController::setSupplier(std::optional<Supplier> supplier)
{
    if (supplier) {
        m_supplierName = supplier->name;
        m_supplierPhone = supplier->phone.value_or(QString());
        m_supplierGstin = supplier->gstin;
    } else if (m_supplier) {
        // What stood for the cleared pick must not be saved under a typed-only supplier.
        m_supplierName.clear();
        m_supplierPhone.clear();
        m_supplierGstin.reset();
    }
    m_supplier = std::move(supplier);
    Q_EMIT changed();
}

void PurchaseCartController::setSupplierName(const QString &text)
{
    m_supplierName = text;
    Q_EMIT changed();
}

void PurchaseCartController::setSupplierPhone(const QString &text)
{
    m_supplierPhone = text;
    Q_EMIT changed();
}

void PurchaseCartController::setSupplierGstin(const QString &text)
{
    m_supplierGstin = text;
    Q_EMIT changed();
}

void PurchaseCartController::setNotes(const QString &text)
{
    m_notes = text;
    Q_EMIT changed();
}

void PurchaseCartController::dispose()
{
    m_previewDelay->cancel();
    (void)m_previews.next();
}

std::optional<QString> PurchaseCartController::cartProblem() const
{
    if (m_supplierName.trimmed().isEmpty())
        return QStringLiteral("Enter the supplier's name.");
    if (m_cart.isEmpty())
        return QStringLiteral("Add at least one item before saving.");
    for (const PurchaseCartLine &line : m_cart) {
        if (line.quantity <= 0)
            return QStringLiteral("Enter a quantity for \"%1\", or remove it from the cart.").arg(line.productName);
    }
    for (const PurchaseCartLine &line : m_cart) {
        for (PurchaseLineField field : {PurchaseLineField::rate, PurchaseLineField::cgstPercent,
                                        PurchaseLineField::sgstPercent, PurchaseLineField::igstPercent}) {
            if (isUnreadable(line.productId, field))
                return QStringLiteral("Enter a number for the %1 of \"%2\".").arg(fieldWords(field), line.productName);
        }
    }
    if (std::optional<QString> tooMany = InputLimits::lineCountProblem(m_cart.size()))
        return tooMany;
    for (int index = 0; index < m_cart.size(); ++index) {
        if (const std::optional<InputLimits::FieldProblem> problem = lineProblem(index))
            return problem->textForLine(m_cart[index].productName);
    }
    const QString supplierName = m_supplierName.trimmed();
    if (std::optional<QString> problem =
            InputLimits::textFieldProblem(QStringLiteral("Supplier name"), supplierName, InputLimits::TextKind::name))
        return problem;
    // A GSTIN typed here is checked; the picked supplier's is taken as it is stored.
    if (m_supplierGstin && !(m_supplier && m_supplier->gstin == GstinCheck::normalised(*m_supplierGstin))) {
        if (std::optional<QString> problem = GstinCheck::fieldProblem(*m_supplierGstin))
            return QStringLiteral("Supplier ") + *problem;
    }
    if (m_notes)
        return InputLimits::textFieldProblem(QStringLiteral("Notes"), *m_notes, InputLimits::TextKind::note);
    return std::nullopt;
}

void PurchaseCartController::replaceCart(QList<PurchaseCartLine> lines)
{
    m_cart = std::move(lines);
}

void PurchaseCartController::takeSupplierFields(std::optional<Supplier> supplier, QString name, QString phone,
                                                std::optional<QString> gstin)
{
    m_supplier = std::move(supplier);
    m_supplierName = std::move(name);
    m_supplierPhone = std::move(phone);
    m_supplierGstin = std::move(gstin);
}

void PurchaseCartController::schedulePreview()
{
    Q_EMIT changed();
    // A reply still on its way describes a cart that is gone.
    (void)m_previews.next();
    m_previewDelay->restart();
}

void PurchaseCartController::setUnreadable(const QString &productId, PurchaseLineField field, bool unreadable)
{
    if (unreadable)
        m_unreadable.insert(unreadableKey(productId, field));
    else
        m_unreadable.remove(unreadableKey(productId, field));
}

QCoro::Task<> PurchaseCartController::requestPreview()
{
    QPointer<PurchaseCartController> guard(this);
    const RequestGeneration::Token generation = m_previews.next();
    bool refused = false;
    for (int index = 0; index < m_cart.size() && !refused; ++index)
        refused = lineProblem(index).has_value();
    // A cart the back-end would refuse is not priced: the totals fall back to the estimate.
    if (m_cart.isEmpty() || refused) {
        m_preview.reset();
        m_previewLoading = false;
        Q_EMIT changed();
        co_return;
    }
    m_previewLoading = true;
    Q_EMIT changed();
    std::optional<PurchasePreview> reply;
    try {
        const PurchaseRepository purchases = m_purchases;
        const QList<PurchaseCartLine> lines = m_cart;
        const auto previewCart = [purchases, lines](QString token) { return purchases.preview(token, lines); };
        reply = co_await m_auth.authorizedRequest(previewCart);
    } catch (...) {
        // A failed preview shows nothing: the totals fall back to the estimate.
    }
    if (!guard || !m_previews.isCurrent(generation))
        co_return;
    m_preview = reply;
    m_previewLoading = false;
    if (reply)
        previewArrived(*reply);
    Q_EMIT changed();
}

QCoro::Task<std::optional<Purchase>> PurchaseCartController::sendSave(
    std::function<QCoro::Task<Purchase>(QString token)> request)
{
    QPointer<PurchaseCartController> guard(this);
    m_error.reset();
    m_staleEditCurrent.reset();
    m_saving = true;
    Q_EMIT changed();
    std::optional<Purchase> saved;
    std::exception_ptr failure;
    try {
        saved = co_await m_auth.authorizedRequest(request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return std::nullopt;
    m_error = failure ? std::optional<QString>(userErrorText(failure)) : std::nullopt;
    m_staleEditCurrent = currentRecordOfStaleEdit(failure);
    m_saving = false;
    Q_EMIT changed();
    co_return saved;
}

#include "moc_purchase_cart_controller.cpp"
