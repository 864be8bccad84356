#include "features/organization/create_shop_screen.h"

#include "core/common/label_factory.h"
#include "core/common/scrollable_page.h"
#include "core/organization/organization_controller.h"
#include "core/organization/organization_scope.h"
#include "core/theme/app_icons.h"
#include "core/widgets/busy_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace {

constexpr int columnMaxWidth = 480;
constexpr int maxPrefixLength = 15;

const QString nameRequired = QStringLiteral("Enter your shop name");
const QString prefixTooLong = QStringLiteral("Keep it to 15 characters or fewer");
const QString prefixCharacters = QStringLiteral("Letters, numbers, \"-\", \"_\", and \"/\" only");
const QString numberInvalid = QStringLiteral("Enter a whole number, 1 or higher");

// A whole number of 1 or more in ASCII digits that fits in 64 bits, or none.
std::optional<qint64> startingNumber(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < 1)
        return std::nullopt;
    return value;
}

QLabel *text(const QString &content, const AppTheme &theme, AppTheme::TextRole role, QWidget *parent)
{
    return createLabel(content, theme, {.role = role}, parent);
}

// A field with its label above and its (hidden) error below.
QWidget *field(const QString &labelText, QWidget *input, QLabel *error, const AppTheme &theme, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *label = text(labelText, theme, AppTheme::BodyMedium, box);
    label->setBuddy(input);
    layout->addWidget(label);
    layout->addWidget(input);
    if (error)
        layout->addWidget(error);
    return box;
}

QLabel *fieldError(const QString &name, const AppTheme &theme, QWidget *parent)
{
    auto *label = createLabel(QString(), theme, {.role = AppTheme::BodySmall, .color = TextColor::Error}, parent);
    label->setObjectName(name);
    label->hide();
    return label;
}

QLineEdit *lineEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

void showError(QLabel *label, QWidget *input, const QString &message)
{
    label->setText(message);
    label->setVisible(!message.isEmpty());
    input->setProperty("error", !message.isEmpty());
    input->style()->unpolish(input);
    input->style()->polish(input);
}

} // namespace

CreateShopScreen::CreateShopScreen(OrganizationController &controller, Placement placement, const AppTheme &theme,
                                   QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_placement(placement)
{
    setObjectName(QStringLiteral("createShopScreen"));
    QWidget *content = makeScrollablePage(this);
    auto *centre = new QHBoxLayout(content);
    centre->setContentsMargins(24, 24, 24, 24);
    auto *column = new QWidget(content);
    column->setMaximumWidth(columnMaxWidth);
    centre->addWidget(column, 1, Qt::AlignHCenter | Qt::AlignVCenter);

    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (placement == Placement::Pushed) {
        m_close = new QToolButton(column);
        m_close->setObjectName(QStringLiteral("closeButton"));
        m_close->setIcon(AppIcons::icon(QStringLiteral("close"), theme.colors().ink));
        m_close->setToolTip(QStringLiteral("Close"));
        connect(m_close, &QToolButton::clicked, this, [this] {
            if (!m_controller.isBusy())
                Navigator::popRoute(this);
        });
        layout->addWidget(m_close, 0, Qt::AlignLeft);
        layout->addSpacing(8);
    }
    auto *icon = new QLabel(column);
    icon->setPixmap(AppIcons::pixmap(QStringLiteral("storefront"), 40, theme.colors().primary, AppIcons::Style::Filled,
                                     devicePixelRatioF()));
    layout->addWidget(icon);
    layout->addSpacing(16);
    layout->addWidget(text(QStringLiteral("Create your shop"), theme, AppTheme::HeadlineMedium, column));
    layout->addSpacing(4);
    layout->addWidget(text(QStringLiteral("You're almost there. Tell us about your shop to get started — you can fill "
                                          "in the rest later from Settings."),
                           theme, AppTheme::BodyMedium, column));
    layout->addSpacing(32);

    m_name = lineEdit(QStringLiteral("shopNameField"), column);
    m_name->setPlaceholderText(QStringLiteral("e.g. Sharma General Store"));
    m_nameError = fieldError(QStringLiteral("shopNameError"), theme, column);
    m_phone = lineEdit(QStringLiteral("phoneField"), column);
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_email = lineEdit(QStringLiteral("emailField"), column);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_address = new QPlainTextEdit(column);
    m_address->setObjectName(QStringLiteral("addressField"));
    m_address->setTabChangesFocus(true);
    m_address->setFixedHeight(m_address->fontMetrics().lineSpacing() * 2 + 20);
    m_gstin = lineEdit(QStringLiteral("gstinField"), column);
    m_gstin->setInputMethodHints(Qt::ImhUppercaseOnly);

    const QList<QPair<QString, QWidget *>> fields{
        {QStringLiteral("Shop name"), m_name},
        {QStringLiteral("Phone (optional)"), m_phone},
        {QStringLiteral("Shop email (optional)"), m_email},
        {QStringLiteral("Address (optional)"), m_address},
        {QStringLiteral("GSTIN (optional)"), m_gstin},
    };
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            layout->addSpacing(16);
        layout->addWidget(field(fields[i].first, fields[i].second, i == 0 ? m_nameError : nullptr, theme, column));
    }

    layout->addSpacing(32);
    layout->addWidget(text(QStringLiteral("Invoice numbering (optional)"), theme, AppTheme::TitleSmall, column));
    layout->addSpacing(4);
    layout->addWidget(text(QStringLiteral("Leave blank to start from INV-000001 -- you can change this later from "
                                          "Settings too."),
                           theme, AppTheme::BodySmall, column));
    layout->addSpacing(16);
    auto *numbering = new QHBoxLayout;
    numbering->setSpacing(16);
    m_prefix = lineEdit(QStringLiteral("prefixField"), column);
    m_prefix->setPlaceholderText(QStringLiteral("e.g. INV- or your initials"));
    m_prefixError = fieldError(QStringLiteral("prefixError"), theme, column);
    m_startingNumber = lineEdit(QStringLiteral("startingNumberField"), column);
    m_startingNumber->setPlaceholderText(QStringLiteral("1"));
    m_startingNumber->setInputMethodHints(Qt::ImhDigitsOnly);
    m_startingNumberError = fieldError(QStringLiteral("startingNumberError"), theme, column);
    numbering->addWidget(field(QStringLiteral("Prefix"), m_prefix, m_prefixError, theme, column), 1, Qt::AlignTop);
    numbering->addWidget(field(QStringLiteral("Starting number"), m_startingNumber, m_startingNumberError, theme, column),
                         1, Qt::AlignTop);
    layout->addLayout(numbering);

    m_error = fieldError(QStringLiteral("createShopError"), theme, column);
    layout->addSpacing(8);
    layout->addWidget(m_error);
    layout->addSpacing(32);
    m_create = new BusyButton(QStringLiteral("Create shop"), Qt::white, column);
    m_create->setObjectName(QStringLiteral("createShopButton"));
    connect(m_create, &QPushButton::clicked, this, &CreateShopScreen::submit);
    layout->addWidget(m_create);

    // The keyboard action moves on; the last field's submits.
    for (QLineEdit *edit : {m_name, m_phone, m_email}) {
        connect(edit, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    }
    connect(m_gstin, &QLineEdit::returnPressed, m_prefix, [this] { m_prefix->setFocus(Qt::TabFocusReason); });
    connect(m_prefix, &QLineEdit::returnPressed, m_startingNumber,
            [this] { m_startingNumber->setFocus(Qt::TabFocusReason); });
    connect(m_startingNumber, &QLineEdit::returnPressed, this, &CreateShopScreen::submit);

    connect(&m_controller, &OrganizationController::changed, this, &CreateShopScreen::refresh);
    refresh();
    m_name->setFocus(Qt::OtherFocusReason);
}

void CreateShopScreen::refresh()
{
    const bool busy = m_controller.isBusy();
    m_create->setBusy(busy);
    if (m_close)
        m_close->setEnabled(!busy);
    if (m_placement == Placement::Pushed)
        Navigator::setRouteDismissible(this, !busy);
    const std::optional<QString> &error = m_controller.errorMessage();
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
}

bool CreateShopScreen::validate()
{
    const QString name = m_name->text().trimmed();
    showError(m_nameError, m_name, name.isEmpty() ? nameRequired : QString());

    // Judged as typed, untrimmed: a space is not allowed.
    static const QRegularExpression prefixAllowed(QStringLiteral("^[A-Za-z0-9_/-]*$"));
    const QString prefix = m_prefix->text();
    QString prefixError;
    if (prefix.size() > maxPrefixLength)
        prefixError = prefixTooLong;
    else if (!prefixAllowed.match(prefix).hasMatch())
        prefixError = prefixCharacters;
    showError(m_prefixError, m_prefix, prefixError);

    const QString number = m_startingNumber->text().trimmed();
    const bool numberOk = number.isEmpty() || startingNumber(number).has_value();
    showError(m_startingNumberError, m_startingNumber, numberOk ? QString() : numberInvalid);

    return !name.isEmpty() && prefixError.isEmpty() && numberOk;
}

void CreateShopScreen::submit()
{
    if (m_controller.isBusy())
        return;
    (void)create();
}

QCoro::Task<> CreateShopScreen::create()
{
    if (!validate())
        co_return;
    OrganizationInput input;
    input.name = m_name->text().trimmed();
    input.address = m_address->toPlainText().trimmed();
    input.phone = m_phone->text().trimmed();
    input.email = m_email->text().trimmed();
    input.gstin = m_gstin->text().trimmed();
    const QString prefix = m_prefix->text().trimmed();
    if (!prefix.isEmpty())
        input.invoicePrefix = prefix;
    const QString number = m_startingNumber->text().trimmed();
    if (!number.isEmpty())
        input.nextInvoiceSequence = startingNumber(number);

    QPointer<CreateShopScreen> guard(this);
    bool created = false;
    try {
        created = co_await m_controller.createShop(input);
    } catch (...) {
        // createShop keeps its failures in the controller; nothing else can reach here.
    }
    if (!guard)
        co_return;
    // Created, even if it could not be opened: a second submit would make a second store.
    if (created && m_placement == Placement::Pushed)
        Navigator::popRoute(this);
}

QCoro::Task<Navigator::Result> openCreateShopScreen(const QWidget *context)
{
    OrganizationController &controller = OrganizationScope::of(context);
    auto *screen = new CreateShopScreen(controller, CreateShopScreen::Placement::Pushed, AppTheme::current());
    auto *page = new OrganizationScope(controller, screen);
    QCoro::Task<Navigator::Result> closed = pushPage(context, page);
    // The page is in its route now: it may be left while nothing is being created.
    Navigator::setRouteDismissible(screen, !controller.isBusy());
    co_return co_await std::move(closed);
}
