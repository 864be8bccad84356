#include "features/barcodes/product_picker_dialog.h"

#include "core/auth/auth_controller.h"
#include "core/session/store_session.h"
#include "ui/widgets/label_factory.h"
#include "ui/layout/circular_progress_indicator.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/app_text_field.h"
#include "platform/ui/navigator.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

constexpr int contentSize = 400;

const QString noMatches = QStringLiteral("No matching products without a barcode.");
const QString searchFailed = QStringLiteral("Could not load products. Type again to retry.");

} // namespace

ProductPickerDialog::ProductPickerDialog(const StoreSession &session, const AppTheme &theme, QWidget *parent)
    : QWidget(parent)
    , m_auth(session.auth())
    , m_repository(session.repository<ProductRepository>())
    , m_search(new AppTextField(theme, QStringLiteral("Search products"), this))
    , m_spinner(new CircularProgressIndicator(theme.colors().primary))
    , m_empty(createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .color = TextColor::Muted}, nullptr))
    , m_list(new QListWidget)
{
    setObjectName(QStringLiteral("productPickerDialog"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(8);
    layout->addWidget(createLabel(QStringLiteral("Connect to a product"), theme,
                                  {.role = AppTheme::HeadlineSmall, .proportionalFigures = true}, this));
    auto *content = new QWidget(this);
    content->setFixedSize(contentSize, contentSize);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(8);
    m_search->setObjectName(QStringLiteral("productSearchField"));
    m_search->lineEdit()->setObjectName(QStringLiteral("productSearchField"));
    m_search->lineEdit()->installEventFilter(this);
    contentLayout->addWidget(m_search);
    m_body = new QStackedLayout;
    auto *spinnerBox = new QWidget;
    auto *spinnerLayout = new QVBoxLayout(spinnerBox);
    spinnerLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_empty->setObjectName(QStringLiteral("pickerEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_list->setObjectName(QStringLiteral("pickerResults"));
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setStyleSheet(QStringLiteral("QListWidget::item:selected { background: rgba(%1, %2, %3, 20); color: %4; }")
                              .arg(theme.colors().primary.red())
                              .arg(theme.colors().primary.green())
                              .arg(theme.colors().primary.blue())
                              .arg(theme.colors().ink.name()));
    m_body->addWidget(spinnerBox);
    m_body->addWidget(m_empty);
    m_body->addWidget(m_list);
    contentLayout->addLayout(m_body, 1);
    layout->addWidget(content);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setProperty("variant", QStringLiteral("text"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, [this] { Navigator::popRoute(this); });
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(m_search->lineEdit(), &QLineEdit::textChanged, this, &ProductPickerDialog::startSearch);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { pick(m_list->row(item)); });
    startSearch(QString());
    refresh();
}

void ProductPickerDialog::startSearch(const QString &text)
{
    (void)search(text);
}

QCoro::Task<> ProductPickerDialog::search(QString text)
{
    QPointer<ProductPickerDialog> guard(this);
    const RequestGeneration::Token generation = m_searches.next();
    const ProductRepository repository = m_repository;
    m_loading = true;
    refresh();
    QList<Product> found;
    bool failed = false;
    try {
        const auto list = [repository, text](QString token) { return repository.list(token, text); };
        const ProductPage page = co_await m_auth.authorizedRequest(list);
        for (const Product &product : page.items) {
            if (!product.barcode)
                found.append(product);
        }
    } catch (...) {
        failed = true;
    }
    if (!guard || !m_searches.isCurrent(generation))
        co_return;
    m_results = found;
    m_failed = failed;
    m_highlighted = 0;
    m_loading = false;
    refresh();
}

void ProductPickerDialog::refresh()
{
    if (m_loading) {
        m_body->setCurrentIndex(0);
        return;
    }
    if (m_results.isEmpty()) {
        m_empty->setText(m_failed ? searchFailed : noMatches);
        m_body->setCurrentIndex(1);
        return;
    }
    m_list->clear();
    for (const Product &product : m_results) {
        QString text = product.name;
        if (product.sku)
            text += QLatin1Char('\n') + *product.sku;
        m_list->addItem(text);
    }
    m_list->setCurrentRow(m_highlighted);
    m_body->setCurrentIndex(2);
}

bool ProductPickerDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Key-down and auto-repeat arrive as presses; releases are left alone.
    if (watched != m_search->lineEdit() || event->type() != QEvent::KeyPress || m_loading || m_results.isEmpty())
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Down:
        m_highlighted = std::min(m_highlighted + 1, int(m_results.size()) - 1);
        m_list->setCurrentRow(m_highlighted);
        return true;
    case Qt::Key_Up:
        m_highlighted = std::max(m_highlighted - 1, 0);
        m_list->setCurrentRow(m_highlighted);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        pick(m_highlighted);
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void ProductPickerDialog::pick(int row)
{
    if (row >= 0 && row < m_results.size())
        Navigator::popRoute(this, QVariant(m_results[row].id));
}

QCoro::Task<std::optional<QString>> pickProductWithoutBarcode(const QWidget *context, const StoreSession &session)
{
    auto *dialog = new ProductPickerDialog(session, AppTheme::current());
    const Navigator::Result picked = co_await showAppDialog(context, dialog);
    if (!picked)
        co_return std::nullopt;
    co_return picked->toString();
}

#include "moc_product_picker_dialog.cpp"
