/*
 * Turns typing into one search at a time and shows its outcome in a body of three stacked pages:
 * message, spinner and result list. A text change moves the generation on, shows the spinner and
 * restarts the debouncer; when that fires, searchNow takes a fresh token and runSearch sends the
 * request. A reply or an error is shown only while its token is still current. Choosing a row pops
 * this page and then runs the opener registered for the hit's type.
 */
#include "features/search/global_search_delegate.h"
#include "features/search/search_pages.h"

#include "core/auth/auth_controller.h"
#include "core/common/debouncer.h"
#include "core/common/user_error_text.h"
#include "core/session/store_session.h"
#include "ui/widgets/arrow_key_column.h"
#include "ui/widgets/label_factory.h"
#include "ui/widgets/scrollable_page.h"
#include "ui/layout/circular_progress_indicator.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "platform/ui/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString hintText = QStringLiteral("Search products, customers, bills, and quotations.");

QToolButton *iconButton(const QString &icon, const QString &tooltip, const AppTheme &theme, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(AppIcons::icon(icon, theme.colors().onSurface));
    button->setIconSize(QSize(AppTheme::kIconSize, AppTheme::kIconSize));
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    return button;
}

} // namespace

// Pages are added to m_body in a fixed order that the rest of the class relies on by index: 0 is
// the message, 1 the spinner, 2 the results. Adding a page between them means changing every
// setCurrentIndex call.
GlobalSearchDelegate::GlobalSearchDelegate(const StoreSession &session, SearchHitOpeners openers,
                                           QWidget *openedFrom, QWidget *parent)
    : QWidget(parent)
    , m_auth(&session.auth())
    , m_repository(session.repository<SearchRepository>())
    , m_openers(std::move(openers))
    , m_openedFrom(openedFrom)
    , m_debounce(new Debouncer(session.clock(), kDebounceMs, this))
{
    const AppTheme &theme = AppTheme::current();
    setAutoFillBackground(true);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new QWidget(this);
    bar->setProperty("surface", "appBar");
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 8, 8, 8);
    QToolButton *back = iconButton(QStringLiteral("arrow_back"), QStringLiteral("Back"), theme, bar);
    back->setObjectName(QStringLiteral("searchBack"));
    m_field = new QLineEdit(bar);
    m_field->setObjectName(QStringLiteral("searchField"));
    m_field->setPlaceholderText(QStringLiteral("Search"));
    m_field->setAccessibleName(QStringLiteral("Search"));
    m_field->setFrame(false);
    m_field->setFont(theme.font(AppTheme::BodyLarge));
    m_clear = iconButton(QStringLiteral("clear"), QStringLiteral("Clear"), theme, bar);
    m_clear->setObjectName(QStringLiteral("searchClear"));
    m_clear->hide();
    barLayout->addWidget(back);
    barLayout->addWidget(m_field, 1);
    barLayout->addWidget(m_clear);
    column->addWidget(bar);

    auto *bodyHost = new QWidget(this);
    m_body = new QStackedLayout(bodyHost);
    column->addWidget(bodyHost, 1);

    auto *messagePage = new QWidget(bodyHost);
    auto *messageLayout = new QVBoxLayout(messagePage);
    messageLayout->setContentsMargins(24, 24, 24, 24);
    m_message = createLabel(hintText, theme, {.role = AppTheme::BodyMedium, .color = TextColor::Muted}, messagePage);
    m_message->setObjectName(QStringLiteral("searchMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    messageLayout->addWidget(m_message, 0, Qt::AlignCenter);
    m_body->addWidget(messagePage);

    auto *spinnerPage = new QWidget(bodyHost);
    auto *spinnerLayout = new QVBoxLayout(spinnerPage);
    m_spinner = new CircularProgressIndicator(theme.colors().primary, spinnerPage);
    spinnerLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_body->addWidget(spinnerPage);

    auto *listPage = new QWidget(bodyHost);
    m_list = makeScrollablePage(listPage);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(16, 8, 16, 16);
    m_listLayout->setSpacing(0);
    m_body->addWidget(listPage);

    m_arrows = new ArrowKeyColumn(this);
    // The search field is the entry of the arrow key column; its rows are set anew each time
    // results are shown.
    m_arrows->setEntry(m_field);

    connect(back, &QToolButton::clicked, this, [this] { Navigator::popRoute(this); });
    // Clearing the field emits textChanged, so the button needs no reset code of its own.
    connect(m_clear, &QToolButton::clicked, m_field, &QLineEdit::clear);
    connect(m_field, &QLineEdit::textChanged, this, &GlobalSearchDelegate::textChanged);
    connect(m_debounce, &Debouncer::fired, this, &GlobalSearchDelegate::searchNow);
    // Sets text, state and page together, so the body starts out in the Hint state.
    showMessage(BodyState::Hint, hintText);
}

void GlobalSearchDelegate::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Focus is taken at every show, so the user can type at once.
    m_field->setFocus(Qt::OtherFocusReason);
}

void GlobalSearchDelegate::textChanged(const QString &text)
{
    m_clear->setVisible(!text.isEmpty());
    if (text.trimmed().isEmpty()) {
        // Nothing may go out for a blank text, and the text searched last must search again
        // when it is typed anew.
        m_debounce->cancel();
        // Makes the token of a request still under way stale, so its late reply cannot replace the
        // hint.
        m_generation.next();
        m_lastSearched.clear();
        showMessage(BodyState::Hint, hintText);
        return;
    }
    // Reached when an edit is undone before the timer fires: after "ink" was searched, typing
    // "inks" and going back to "ink" returns here. The timer started by "inks" keeps running and
    // searchNow then reads "ink" from the field, so the spinner still gives way to an outcome.
    if (text == m_lastSearched)
        return;
    // Retires the earlier request at the first keystroke, not when the timer fires; otherwise its
    // reply could replace the spinner during the delay.
    m_generation.next();
    m_body->setCurrentIndex(1);
    m_state = BodyState::Waiting;
    m_debounce->restart();
}

void GlobalSearchDelegate::searchNow()
{
    // The text is read from the field when the timer fires, so it is the latest one and not the
    // one that started the timer. It is sent untrimmed; trimming only decides whether it is blank.
    const QString text = m_field->text();
    if (text.trimmed().isEmpty())
        return;
    m_lastSearched = text;
    // The token must come from this next() call, as any later one makes it stale.
    runSearch(m_generation.next(), text);
}

// Both parameters are taken by value because the coroutine outlives the call that starts it. The
// guard is tested before the generation, which is a member and gone with the page.
QCoro::Task<> GlobalSearchDelegate::runSearch(RequestGeneration::Token token, QString text)
{
    QPointer guard(this);
    try {
        // m_auth is a QPointer and reads null once the controller has been destroyed; the search
        // then ends without a message.
        if (!m_auth)
            co_return;
        // The request works on copies of the repository and the text, so it does not depend on the
        // page while it runs.
        const SearchRepository repository = m_repository;
        auto request = [repository, text](QString accessToken) { return repository.search(accessToken, text); };
        const SearchResults results = co_await m_auth->authorizedRequest(std::move(request));
        if (!guard || !m_generation.isCurrent(token))
            co_return;
        showResults(results);
    } catch (...) {
        // An error from an outdated search is dropped like an outdated reply, so it cannot cover
        // the state of a newer one.
        if (guard && m_generation.isCurrent(token))
            showMessage(BodyState::Failed, userErrorText(std::current_exception(), QStringLiteral("Search failed.")));
    }
}

// Serves the hint, the failure and the empty result alike; state is what tells them apart, since
// all three use page 0.
void GlobalSearchDelegate::showMessage(BodyState state, const QString &text)
{
    m_state = state;
    m_message->setText(text);
    m_body->setCurrentIndex(0);
}

void GlobalSearchDelegate::showResults(const SearchResults &results)
{
    // Returns before the old rows are removed; they stay on the hidden list page until a later
    // search has hits.
    if (results.isEmpty()) {
        showMessage(BodyState::NoResults, QStringLiteral("No results."));
        return;
    }
    // takeAt hands over the layout item but not its widget, so both are deleted. The closing
    // stretch has no widget, and deleting null does nothing. Deleting at once, not with
    // deleteLater, also keeps old rows out of the findChildren call below.
    while (QLayoutItem *item = m_listLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    addSection(QStringLiteral("Products"), results.products, QStringLiteral("inventory_2"));
    addSection(QStringLiteral("Customers"), results.customers, QStringLiteral("person"));
    addSection(QStringLiteral("Bills"), results.bills, QStringLiteral("receipt"));
    addSection(QStringLiteral("Quotations"), results.quotations, QStringLiteral("request_quote"));
    // Takes up the spare height, so that a short list stays at the top.
    m_listLayout->addStretch(1);
    // Finds the rows by the object name that addSection gives them. They must therefore stay
    // direct children of m_list; headings have no such name and are passed over by the arrow keys.
    m_arrows->setRows(m_list->findChildren<QWidget *>(QStringLiteral("searchHit"), Qt::FindDirectChildrenOnly));
    m_state = BodyState::Results;
    m_body->setCurrentIndex(2);
}

void GlobalSearchDelegate::addSection(const QString &title, const QList<SearchResultItem> &items, const QString &icon)
{
    // A group without hits gets no heading either.
    if (items.isEmpty())
        return;
    const AppTheme &theme = AppTheme::current();
    QLabel *heading = createLabel(title, theme, {.role = AppTheme::TitleSmall, .color = TextColor::Primary}, m_list);
    heading->setContentsMargins(0, 16, 0, 4);
    m_listLayout->addWidget(heading);
    for (const SearchResultItem &item : items) {
        auto *row = new QPushButton(m_list);
        row->setObjectName(QStringLiteral("searchHit"));
        row->setProperty("variant", "text");
        // The button has no text of its own, its words being in child labels, so the title is set
        // as its accessible name.
        row->setAccessibleName(item.title);
        row->setCursor(Qt::PointingHandCursor);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(8, 8, 8, 8);
        rowLayout->setSpacing(16);
        auto *iconLabel = new QLabel(row);
        // Drawn for the screen's pixel ratio, so the icon stays sharp on scaled displays.
        iconLabel->setPixmap(AppIcons::pixmap(icon, AppTheme::kIconSize, theme.colors().onSurfaceVariant,
                                              AppIcons::Style::Filled, devicePixelRatioF()));
        rowLayout->addWidget(iconLabel);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(createLabel(item.title, theme, {.role = AppTheme::BodyLarge, .color = TextColor::Ink}, row));
        if (item.subtitle)
            texts->addWidget(
                createLabel(*item.subtitle, theme, {.role = AppTheme::BodyMedium, .color = TextColor::Muted}, row));
        rowLayout->addLayout(texts, 1);
        // The style sheet's button height applies when the row is polished: polish first, so the
        // row keeps the height of its two lines.
        row->ensurePolished();
        row->setMinimumHeight(rowLayout->sizeHint().height());
        // Lets the mouse pass through the labels, so a click on the icon or the text reaches the
        // button.
        for (QLabel *label : row->findChildren<QLabel *>())
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The hit is captured by value, since the results it came from are gone by the time of a
        // click.
        connect(row, &QPushButton::clicked, this, [this, item] { open(item); });
        m_listLayout->addWidget(row);
    }
}

void GlobalSearchDelegate::open(const SearchResultItem &item)
{
    // The page goes first; the hit's place opens from where the search was opened.
    const QPointer<QWidget> context = m_openedFrom;
    // Context and openers are copied before the route is popped, so no member is read afterwards.
    // If the widget the search was opened from has gone, the page closes and nothing opens.
    const SearchHitOpeners openers = m_openers;
    Navigator::popRoute(this);
    if (context)
        openers.open(context, item);
}

// The calling widget serves both as the place to push from and as the later context for the chosen
// hit.
void openGlobalSearch(QWidget *context, const StoreSession &session, SearchHitOpeners openers)
{
    auto *page = new GlobalSearchDelegate(session, std::move(openers), context);
    pushPage(context, page);
}

#include "moc_global_search_delegate.cpp"
