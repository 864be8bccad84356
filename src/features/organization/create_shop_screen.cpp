/*
 * Shows the form for a new store, checks what was typed and hands it to the store controller. The
 * button and Return in the last field both call submit, which runs create through the submit
 * guard; create validates, fills the input and waits for the controller. Busy state and errors are
 * not kept here: they live in the controller, and refresh copies them into the form whenever it
 * signals a change. The same widget serves as the gate's page and as a pushed page, and the
 * placement decides whether it can be closed and whether it leaves its route after success.
 */
#include "features/organization/create_shop_screen.h"
#include "features/organization/organization_pages.h"
#include "features/organization/screen_focus.h"

#include "core/common/gstin_check.h"
#include "core/common/input_limits.h"
#include "ui/widgets/label_factory.h"
#include "ui/widgets/scrollable_page.h"
#include "core/organization/invoice_numbering.h"
#include "core/organization/organization_controller.h"
#include "ui/shell/organization_scope.h"
#include "ui/theme/app_icons.h"
#include "ui/widgets/app_text_field.h"
#include "ui/widgets/busy_button.h"
#include "ui/widgets/submit_guard.h"
#include "ui/widgets/unsaved_input_guard.h"
#include "ui/layout/section_title.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int shopColumnWidth = 480;
const QString nameRequired = QStringLiteral("Enter your shop name");

QLabel *text(const QString &content, const AppTheme &theme, AppTheme::TextRole role, QWidget *parent)
{
    return createLabel(content, theme, {.role = role}, parent);
}

// A themed field; its editor carries the name too, for the keyboard and for tests.
AppTextField *field(const QString &label, const QString &name, const AppTheme &theme, QWidget *parent)
{
    auto *f = new AppTextField(theme, label, parent);
    f->setObjectName(name);
    f->lineEdit()->setObjectName(name);
    return f;
}

} // namespace

// Builds the fields from top to bottom, connects them, and calls refresh near the end, because
// refresh writes to the error label and the create button, which must exist by then.
CreateShopScreen::CreateShopScreen(OrganizationController &controller, Placement placement, const AppTheme &theme,
                                   QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_placement(placement)
{
    setObjectName(QStringLiteral("createShopScreen"));
    // Centred by the layout, not by a horizontal alignment: an aligned column's wrapped texts are
    // measured at the page's width, so a scrolling page came out short and squeezed the fields.
    QWidget *column = makeScrollableColumn(this, shopColumnWidth, Qt::AlignVCenter);

    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    // The gaps differ from row to row, so each is added by hand with addSpacing.
    layout->setSpacing(0);
    if (placement == Placement::Pushed) {
        // At the gate this stays null, and refresh tests for that before using it.
        m_close = new QToolButton(column);
        m_close->setObjectName(QStringLiteral("closeButton"));
        m_close->setIcon(AppIcons::icon(QStringLiteral("close"), theme.colors().ink));
        m_close->setToolTip(QStringLiteral("Close"));
        // The controller is asked at the moment of the click too, so the page is not left in the
        // middle of an operation even if the button is still enabled.
        connect(m_close, &QToolButton::clicked, this, [this] {
            if (!m_controller.isBusy())
                Navigator::leaveRoute(this);
        });
        layout->addWidget(m_close, 0, Qt::AlignLeft);
        layout->addSpacing(8);
    }
    auto *icon = new QLabel(column);
    icon->setPixmap(AppIcons::pixmap(QStringLiteral("storefront"), 40, theme.colors().primary, AppIcons::Style::Filled,
                                     devicePixelRatioF()));
    layout->addWidget(icon);
    layout->addSpacing(16);
    // Heard as the screen opens, before its first field, which takes the focus.
    auto *title = new SectionTitle(theme, AppTheme::HeadlineMedium, column);
    title->present(QStringLiteral("Create your shop"));
    layout->addWidget(title);
    layout->addSpacing(4);
    layout->addWidget(text(QStringLiteral("You're almost there. Tell us about your shop to get started — you can fill "
                                          "in the rest later from Settings."),
                           theme, AppTheme::BodyMedium, column));
    layout->addSpacing(32);

    m_name = field(QStringLiteral("Shop name"), QStringLiteral("shopNameField"), theme, column);
    m_name->setHint(QStringLiteral("e.g. Sharma General Store"));
    m_phone = field(QStringLiteral("Phone (optional)"), QStringLiteral("phoneField"), theme, column);
    // Input method hints only advise an on-screen keyboard. A hardware keyboard can still enter
    // anything, so no later step may count on them.
    m_phone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_email = field(QStringLiteral("Shop email (optional)"), QStringLiteral("emailField"), theme, column);
    m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_address = field(QStringLiteral("Address (optional)"), QStringLiteral("addressField"), theme, column);
    m_gstin = field(QStringLiteral("GSTIN (optional)"), QStringLiteral("gstinField"), theme, column);
    m_gstin->lineEdit()->setInputMethodHints(Qt::ImhUppercaseOnly);
    // The fields reserve their helper line, which stands in for most of the space between them.
    for (AppTextField *f : {m_name, m_phone, m_email, m_address, m_gstin})
        layout->addWidget(f);

    layout->addSpacing(16);
    layout->addWidget(text(QStringLiteral("Invoice numbering (optional)"), theme, AppTheme::TitleSmall, column));
    layout->addSpacing(4);
    layout->addWidget(text(QStringLiteral("Leave blank to start from INV-000001 -- you can change this later from "
                                          "Settings too."),
                           theme, AppTheme::BodySmall, column));
    layout->addSpacing(16);
    auto *numbering = new QHBoxLayout;
    numbering->setSpacing(16);
    m_prefix = field(QStringLiteral("Prefix"), QStringLiteral("prefixField"), theme, column);
    m_prefix->setHint(QStringLiteral("e.g. INV- or your initials"));
    m_startingNumber = field(QStringLiteral("Starting number"), QStringLiteral("startingNumberField"), theme, column);
    m_startingNumber->setHint(QStringLiteral("1"));
    m_startingNumber->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    numbering->addWidget(m_prefix, 1, Qt::AlignTop);
    numbering->addWidget(m_startingNumber, 1, Qt::AlignTop);
    layout->addLayout(numbering);

    m_error = createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .color = TextColor::Error}, column);
    m_error->setObjectName(QStringLiteral("createShopError"));
    m_error->hide();
    layout->addSpacing(8);
    layout->addWidget(m_error);
    layout->addSpacing(32);
    m_create = new BusyButton(QStringLiteral("Create shop"), Qt::white, column);
    m_create->setObjectName(QStringLiteral("createShopButton"));
    connect(m_create, &QPushButton::clicked, this, &CreateShopScreen::submit);
    layout->addWidget(m_create);
    m_submitGuard = new SubmitGuard(this, {m_create});

    // The keyboard action moves to the next field; the last field's submits.
    const QList<AppTextField *> order{m_name, m_phone, m_email, m_address, m_gstin, m_prefix, m_startingNumber};
    // Seven fields give six links, from index 0 to 5; the last field is left out because its
    // Return submits. The next field is the receiver, so a link ends when that field is destroyed.
    for (qsizetype i = 0; i + 1 < order.size(); ++i) {
        AppTextField *next = order[i + 1];
        connect(order[i]->lineEdit(), &QLineEdit::returnPressed, next,
                [next] { next->lineEdit()->setFocus(Qt::TabFocusReason); });
    }
    connect(m_startingNumber->lineEdit(), &QLineEdit::returnPressed, this, &CreateShopScreen::submit);

    // Opened over a store, what is typed is asked about before Escape or Close throws it away.
    if (placement == Placement::Pushed)
        new UnsavedInputGuard(column);

    // The signal tells of later changes only. The direct call below it picks up an operation or an
    // error that the controller already has when the form is built.
    connect(&m_controller, &OrganizationController::changed, this, &CreateShopScreen::refresh);
    refresh();
    // The form is not shown yet, so this marks the field that gets the focus once the window is
    // visible and active.
    m_name->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void CreateShopScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shop name takes the keyboard, after the title is heard.
    takeFocusOnceShown(this);
}

// Brings the form in line with the controller: the create button's busy look, whether the page can
// be left, and the error text. It sets every one of them on each call, so a finished operation or
// a cleared error needs no separate reset.
void CreateShopScreen::refresh()
{
    const bool busy = m_controller.isBusy();
    m_create->setBusy(busy);
    if (m_close)
        m_close->setEnabled(!busy);
    // Only a pushed page has a route of its own to lock; the gate's form skips this.
    if (m_placement == Placement::Pushed)
        Navigator::setRouteDismissible(this, !busy);
    const std::optional<QString> &error = m_controller.errorMessage();
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
}

// Judges the name, prefix, starting number and GSTIN without stopping at the first problem, so
// each field shows its own message in one pass. An empty text is set where there is no problem,
// which removes the message of an earlier try. Returns true only if all four pass.
bool CreateShopScreen::validate()
{
    const QString name = m_name->text().trimmed();
    const std::optional<QString> nameProblem =
        name.isEmpty() ? std::optional<QString>(nameRequired) : InputLimits::textProblem(name, InputLimits::TextKind::name);
    m_name->setErrorText(nameProblem.value_or(QString()));

    // Judged as typed, untrimmed: a space is not allowed.
    const QString prefixError = InvoiceNumbering::prefixFault(m_prefix->text()).value_or(QString());
    m_prefix->setErrorText(prefixError);

    // A blank number counts as 1, the value the hint shows. Otherwise readSequence decides, and an
    // empty result means that the text is not a usable number.
    const QString number = m_startingNumber->text().trimmed();
    const std::optional<qint64> sequence = number.isEmpty() ? std::optional<qint64>(1) : InvoiceNumbering::readSequence(number);
    // Without a prefix typed, a new store numbers its invoices under "INV-".
    const QString prefix = m_prefix->text().isEmpty() ? QStringLiteral("INV-") : m_prefix->text();
    // The length depends on prefix and number together, so it is checked only when both are good
    // by themselves. With "AB-" and 42 lengthFault gets exactly those; with both fields blank it
    // gets "INV-" and 1. A faulty prefix shows its own message and adds none here.
    const std::optional<QString> numberError =
        !sequence ? std::optional<QString>(InvoiceNumbering::numberInvalid)
                  : (prefixError.isEmpty() ? InvoiceNumbering::lengthFault(prefix, *sequence) : std::nullopt);
    m_startingNumber->setErrorText(numberError.value_or(QString()));

    const std::optional<QString> gstinProblem = GstinCheck::fieldProblem(m_gstin->text());
    m_gstin->setErrorText(gstinProblem.value_or(QString()));

    return !nameProblem && prefixError.isEmpty() && !numberError && !gstinProblem;
}

void CreateShopScreen::submit()
{
    // Nothing starts while another store operation runs.
    if (m_controller.isBusy())
        return;
    // Validation is part of the guarded action, so it runs anew on every submit.
    const SubmitGuard::Action action = [this] { return create(); };
    (void)m_submitGuard->run(action);
}

// Validates, then sends the form and waits. On failure the page stays open with what was typed,
// and the controller's error reaches the label through refresh.
QCoro::Task<> CreateShopScreen::create()
{
    if (!validate()) {
        AppTextField::focusFirstError(this);
        co_return;
    }
    OrganizationInput input;
    input.name = m_name->text().trimmed();
    input.address = m_address->text().trimmed();
    input.phone = m_phone->text().trimmed();
    input.email = m_email->text().trimmed();
    input.gstin = GstinCheck::normalised(m_gstin->text());
    // The optional numbering values are set only when typed; left unset, they leave the choice to
    // the defaults. Trimming cannot change a prefix here, since validate has already refused one
    // with a space.
    const QString prefix = m_prefix->text().trimmed();
    if (!prefix.isEmpty())
        input.invoicePrefix = prefix;
    // validate has read this same trimmed text with success, so readSequence yields a number
    // again.
    const QString number = m_startingNumber->text().trimmed();
    if (!number.isEmpty())
        input.nextInvoiceSequence = InvoiceNumbering::readSequence(number);

    // The screen may be destroyed while the request is under way. This pointer lives in the
    // coroutine, not in the screen, and turns null in that case, so it must be tested after the
    // wait before any member is touched.
    QPointer<CreateShopScreen> guard(this);
    bool created = false;
    try {
        created = co_await m_controller.createShop(input, m_createKey.forAttempt());
    } catch (...) {
        // createShop keeps its failures in the controller; nothing else can reach here.
    }
    if (!guard)
        co_return;
    // Created, even if it could not be opened: a second submit would make a second store.
    if (created && m_placement == Placement::Pushed)
        Navigator::popRoute(this);
}

// Takes the controller from the scope around context, so the form works on the same stores as the
// page that opened it. The returned task ends when the pushed page closes, with that page's
// result.
QCoro::Task<Navigator::Result> openCreateShopScreen(const QWidget *context)
{
    OrganizationController &controller = OrganizationScope::of(context);
    auto *screen = new CreateShopScreen(controller, CreateShopScreen::Placement::Pushed, AppTheme::current());
    auto *page = new OrganizationScope(controller, screen);
    // The task is kept rather than awaited at once, because the route has to be set up between the
    // push and the wait. The constructor's refresh ran before the page had a route, so its call to
    // setRouteDismissible is repeated here.
    QCoro::Task<Navigator::Result> closed = pushPage(context, page);
    // The page is in its route now: it may be left while nothing is being created.
    Navigator::setRouteDismissible(screen, !controller.isBusy());
    co_return co_await std::move(closed);
}

#include "moc_create_shop_screen.cpp"
