/*
 * Shows one barcode with its product and offers to edit, connect, disconnect or delete it. A click
 * goes through start to runAction, which runs the chosen action and catches what it throws; the
 * action gathers its input and hands the request to runChange, which holds the sheet busy and
 * reports a refusal. The controller's changed signal leads back to refresh, which redraws from the
 * entry as it stands in the controller's list.
 */
#include "features/barcodes/barcode_detail_sheet.h"

#include "core/api/idempotency_key.h"
#include "core/barcodes/barcode_controller.h"
#include "ui/widgets/label_factory.h"
#include "core/permissions/permission_map.h"
#include "core/session/store_session.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/text_prompt_dialog.h"
#include "features/barcodes/product_picker_dialog.h"
#include "platform/ui/code128_view.h"
#include "platform/ui/navigator.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int drawingHeight = 120;

const QString notConnected = QStringLiteral("Not connected to a product");

} // namespace

BarcodeDetailSheet::BarcodeDetailSheet(const StoreSession &session, BarcodeController &controller, BarcodeEntry entry,
                                       const AppTheme &theme, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_controller(&controller)
    , m_entry(std::move(entry))
    , m_drawing(new Code128View(this))
    , m_product(createLabel(QString(), theme, {.role = AppTheme::BodyLarge}, this))
    , m_actions(new QWidget(this))
    , m_edit(new QPushButton(AppIcons::icon(QStringLiteral("edit"), theme.colors().onPrimary),
                             QStringLiteral("Edit value"), m_actions))
    , m_connect(new QPushButton(AppIcons::icon(QStringLiteral("link"), theme.colors().secondaryText),
                                QStringLiteral("Connect to a product"), m_actions))
    , m_disconnect(new QPushButton(AppIcons::icon(QStringLiteral("link_off"), theme.colors().secondaryText),
                                   QStringLiteral("Disconnect from product"), m_actions))
    , m_delete(new QPushButton(AppIcons::icon(QStringLiteral("delete"), theme.colors().error), QStringLiteral("Delete"),
                               m_actions))
{
    setObjectName(QStringLiteral("barcodeDetailSheet"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(0);
    m_drawing->setObjectName(QStringLiteral("barcodeDrawing"));
    m_drawing->setShowsText(true);
    m_drawing->setErrorColor(theme.colors().error);
    m_drawing->setFixedHeight(drawingHeight);
    layout->addWidget(m_drawing);
    layout->addSpacing(16);
    m_product->setObjectName(QStringLiteral("barcodeProduct"));
    m_product->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_product);

    // The top margin belongs to this container, so hiding it for users without the permission
    // removes the gap along with the buttons.
    auto *actions = new QVBoxLayout(m_actions);
    actions->setContentsMargins(0, 24, 0, 0);
    actions->setSpacing(8);
    m_edit->setObjectName(QStringLiteral("editValue"));
    m_connect->setObjectName(QStringLiteral("connectProduct"));
    m_connect->setProperty("variant", QStringLiteral("secondary"));
    m_disconnect->setObjectName(QStringLiteral("disconnectProduct"));
    m_disconnect->setProperty("variant", QStringLiteral("secondary"));
    m_delete->setObjectName(QStringLiteral("deleteBarcode"));
    m_delete->setProperty("variant", QStringLiteral("secondary"));
    m_delete->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(theme.colors().error.name()));
    for (QPushButton *button : {m_edit, m_connect, m_disconnect, m_delete})
        actions->addWidget(button);
    layout->addWidget(m_actions);
    // Hidden until showEvent has looked at the permission.
    m_actions->hide();

    connect(m_edit, &QPushButton::clicked, this, [this] { start(&BarcodeDetailSheet::editValue); });
    connect(m_connect, &QPushButton::clicked, this, [this] { start(&BarcodeDetailSheet::connectToProduct); });
    connect(m_disconnect, &QPushButton::clicked, this, [this] { start(&BarcodeDetailSheet::disconnectFromProduct); });
    connect(m_delete, &QPushButton::clicked, this, [this] { start(&BarcodeDetailSheet::deleteBarcode); });
    connect(&controller, &BarcodeController::changed, this, &BarcodeDetailSheet::refresh);
    refresh();
}

BarcodeEntry BarcodeDetailSheet::entry() const
{
    // Looks the barcode up by id, so an edited value or a new product link shows at once. When the
    // id is no longer listed, as after a delete, the entry the sheet was opened with stands in and
    // the sheet still has something to draw.
    if (m_controller) {
        for (const BarcodeEntry &current : m_controller->barcodes()) {
            if (current.id == m_entry.id)
                return current;
        }
    }
    return m_entry;
}

void BarcodeDetailSheet::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Read at each show; refresh does not look at the permission again.
    m_actions->setVisible(m_session.permissions().canManage(PermissionModule::Barcodes));
}

void BarcodeDetailSheet::refresh()
{
    const BarcodeEntry shown = entry();
    m_drawing->setValue(shown.value);
    m_product->setText(shown.productName.value_or(notConnected));
    // Exactly one of the two link buttons is shown, depending on whether the barcode has a
    // product.
    m_connect->setVisible(!shown.isLinked());
    m_disconnect->setVisible(shown.isLinked());
    for (QPushButton *button : {m_edit, m_connect, m_disconnect, m_delete})
        button->setEnabled(!m_busy);
}

void BarcodeDetailSheet::setBusy(bool busy)
{
    m_busy = busy;
    // Keeps the sheet from being dismissed while a request runs; each setBusy(true) therefore
    // needs its setBusy(false), also when the request throws.
    Navigator::setRouteDismissible(this, !busy);
    refresh();
}

void BarcodeDetailSheet::start(Action action)
{
    // The task is dropped on purpose: a QCoro coroutine runs on without its task object. Nobody is
    // left to receive an exception, which is why runAction catches everything.
    if (!m_busy)
        (void)runAction(action);
}

QCoro::Task<> BarcodeDetailSheet::runAction(Action action)
{
    QPointer<BarcodeDetailSheet> guard(this);
    try {
        co_await (this->*action)();
    } catch (...) {
        if (guard) {
            // An exception from the request skips the release in runChange, so the buttons and the
            // dismissal are given back here.
            setBusy(false);
            showSnackBar(this, QStringLiteral("Something went wrong."));
        }
    }
}

// Runs one request with the sheet locked. The change is taken by value, so it lives in the
// coroutine's frame for as long as the request is awaited.
QCoro::Task<bool> BarcodeDetailSheet::runChange(Change change)
{
    QPointer<BarcodeDetailSheet> guard(this);
    setBusy(true);
    const bool done = co_await change();
    // With the sheet gone there is nothing to unlock or to show a message on, but the caller still
    // gets the result.
    if (!guard)
        co_return done;
    setBusy(false);
    if (!done) {
        // A missing controller, a missing error and an empty error all end in the general message.
        const QString error = m_controller ? m_controller->error().value_or(QString()) : QString();
        showSnackBar(this, error.isEmpty() ? QStringLiteral("Something went wrong.") : error);
    }
    co_return done;
}

QCoro::Task<> BarcodeDetailSheet::editValue()
{
    QPointer<BarcodeDetailSheet> guard(this);
    const BarcodeEntry current = entry();
    const std::optional<QString> answer = co_await promptForText(this, QStringLiteral("Edit barcode value"), QString(),
                                                                 current.value, QStringLiteral("Save"));
    // The guard comes first because the next test already reads a member. No answer, an empty one
    // or the unchanged value ends here without a request.
    if (!guard || !m_controller || !answer || answer->isEmpty() || *answer == current.value)
        co_return;
    QPointer<BarcodeController> controller = m_controller;
    const QString id = current.id;
    const QString value = *answer;
    // Captures copies and not the sheet, so the change itself uses none of the sheet's members.
    const Change change = [controller, id, value] { return controller->updateBarcode(id, value); };
    co_await runChange(change);
}

QCoro::Task<> BarcodeDetailSheet::connectToProduct()
{
    QPointer<BarcodeDetailSheet> guard(this);
    const std::optional<QString> productId = co_await pickProductWithoutBarcode(this, m_session);
    if (!guard || !m_controller || !productId)
        co_return;
    QPointer<BarcodeController> controller = m_controller;
    // Read after the picker has closed, when the controller's list may have changed.
    const QString id = entry().id;
    const QString product = *productId;
    // Each product picked is one connection.
    const Change change = [controller, id, product, key = IdempotencyKey().forAttempt()] {
        return controller->connectBarcode(id, product, key);
    };
    co_await runChange(change);
}

QCoro::Task<> BarcodeDetailSheet::disconnectFromProduct()
{
    if (!m_controller)
        co_return;
    QPointer<BarcodeController> controller = m_controller;
    const QString id = entry().id;
    // The key is made once, when the change is built, and stays with it; the next click makes
    // another. Nothing is awaited before runChange and no member is used after it, so this action
    // needs no guard of its own.
    const Change change = [controller, id, key = IdempotencyKey().forAttempt()] {
        return controller->disconnectBarcode(id, key);
    };
    co_await runChange(change);
}

QCoro::Task<> BarcodeDetailSheet::deleteBarcode()
{
    QPointer<BarcodeDetailSheet> guard(this);
    // A copy taken before the question, so the value named in it and the id deleted belong to the
    // same entry.
    const BarcodeEntry current = entry();
    const QString text = QStringLiteral("This will permanently delete \"") + current.value + QStringLiteral("\".");
    const bool confirmed = co_await askToConfirm(this, QStringLiteral("Delete barcode?"), text, QStringLiteral("Delete"),
                                                 ConfirmDialog::Tone::Destructive);
    if (!guard || !m_controller || !confirmed)
        co_return;
    QPointer<BarcodeController> controller = m_controller;
    const QString id = current.id;
    const Change change = [controller, id] { return controller->deleteBarcode(id); };
    const bool deleted = co_await runChange(change);
    // runChange has made the sheet dismissible again by now. After a refusal the sheet stays open
    // under the error message.
    if (guard && deleted)
        Navigator::popRoute(this);
}

#include "moc_barcode_detail_sheet.cpp"
