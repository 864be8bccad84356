/*
 * Lets a form pick a party by searching, or create one in place. Typing is debounced into
 * search(), whose answer fills the dropdown; a picked result, or a party saved through the inline
 * form, goes through select() to the owner's m_onChanged. The picker does not set m_selected
 * itself: the owner hands the choice back through setSelected(), and refresh() then swaps the
 * search state for the chosen one. Requests are coroutines that test a QPointer after the wait,
 * and searches also carry a generation token, so a late answer cannot overwrite a newer state.
 */
#include "features/shared/party_picker_field.h"

#include "core/auth/auth_controller.h"
#include "core/common/gstin_check.h"
#include "core/common/debouncer.h"
#include "core/common/input_limits.h"
#include "ui/widgets/label_factory.h"
#include "core/common/user_error_text.h"
#include "core/common/word_case.h"
#include "features/shared/party_result_row.h"
#include "features/shared/search_empty_texts.h"
#include "ui/layout/circular_progress_indicator.h"
#include "ui/theme/app_icons.h"
#include "ui/widgets/app_text_field.h"
#include "ui/widgets/busy_button.h"
#include "ui/widgets/entered_values.h"
#include "ui/widgets/keyboard_search_dropdown.h"
#include "ui/widgets/spoken_status.h"
#include "ui/widgets/submit_guard.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int spinnerSize = 16;
constexpr int spinnerInset = 12;

// The wrapper and its inner line edit share one object name, so a lookup by name needs the type to
// tell them apart.
AppTextField *formField(const QString &label, const QString &name, const AppTheme &theme, QWidget *parent)
{
    auto *field = new AppTextField(theme, label, parent);
    field->setObjectName(name);
    field->lineEdit()->setObjectName(name);
    return field;
}

// Turns a blank optional field into no value instead of an empty string: "  " gives nullopt, " 12
// " gives "12".
std::optional<QString> trimmedOrNone(const AppTextField *field)
{
    const QString text = field->text().trimmed();
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

// A coroutine of its own with every argument by value: its frame keeps the repository it calls
// create() on alive until the request is done.
QCoro::Task<Party> createAt(PartyRepository repository, QString token, PartyInput input, QString idempotencyKey)
{
    co_return co_await repository.create(std::move(token), std::move(input), std::move(idempotencyKey));
}

} // namespace

PartyPickerField::PartyPickerField(AuthController &auth, PartyRepository repository, PartyPickerRights rights,
                                   QString noun, QString label, OnChanged onChanged, OnQueryChanged onQueryChanged,
                                   Clock &clock, QWidget *parent)
    : QWidget(parent)
    , m_auth(auth)
    , m_repository(std::move(repository))
    , m_rights(std::move(rights))
    , m_noun(std::move(noun))
    , m_onChanged(std::move(onChanged))
    , m_onQueryChanged(std::move(onQueryChanged))
    , m_debounce(new Debouncer(clock, kDebounceMs, this))
{
    const AppTheme &theme = AppTheme::current();
    const AppColorScheme &colors = theme.colors();
    const QString capitalNoun = capitalized(m_noun);
    setObjectName(m_noun + QStringLiteral("PickerField"));
    // A form asks before it drops a pick, which no field shows.
    setProperty(enteredValueProperty, QString());
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The search state.
    m_searchState = new QWidget(this);
    auto *searchColumn = new QVBoxLayout(m_searchState);
    searchColumn->setContentsMargins(0, 0, 0, 0);
    searchColumn->setSpacing(4);
    searchColumn->addWidget(createLabel(label, theme, {.role = AppTheme::LabelMedium, .color = TextColor::Muted},
                                  m_searchState));
    m_query = new QLineEdit;
    m_query->setObjectName(m_noun + QStringLiteral("QueryField"));
    m_query->setAccessibleName(label);
    m_query->setPlaceholderText(QStringLiteral("Search or type a new %1 name").arg(m_noun));
    // Keeps 16 + 12 = 28 pixels free at the right end, so typed text does not run under the
    // spinner placed there by eventFilter.
    m_query->setTextMargins(0, 0, spinnerSize + spinnerInset, 0);
    m_spinner = new CircularProgressIndicator(colors.primary, m_query);
    m_spinner->setFixedSize(spinnerSize, spinnerSize);
    m_spinner->hide();
    // The spinner is a child of the line edit and in no layout, so the filter moves it whenever
    // the field is resized.
    m_query->installEventFilter(this);
    m_dropdown = new KeyboardSearchDropdown(theme, clock, m_query, m_searchState);
    m_dropdown->setMaxHeight(220);
    // The footer is the way to the new-party form, so it is built only with the create right.
    // refreshQueryTexts tests m_footerText before writing to it.
    if (m_rights.create) {
        auto *footer = new QWidget;
        auto *footerRow = new QHBoxLayout(footer);
        footerRow->setContentsMargins(12, 8, 12, 8);
        footerRow->setSpacing(8);
        auto *addIcon = new QLabel(footer);
        addIcon->setPixmap(AppIcons::pixmap(QStringLiteral("add_circle"), 20, colors.primary, AppIcons::Style::Filled,
                                            devicePixelRatioF()));
        footerRow->addWidget(addIcon);
        m_footerText =
            createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .color = TextColor::Primary}, footer);
        m_footerText->setObjectName(m_noun + QStringLiteral("PickerFooter"));
        footerRow->addWidget(m_footerText, 1);
        m_dropdown->setFooter(footer);
    }
    searchColumn->addWidget(m_dropdown);
    // The view right decides between the dropdown and the note that explains why nothing can be
    // chosen; one of the two is visible.
    m_dropdown->setVisible(m_rights.view);
    m_closedNote = createLabel(
        QStringLiteral("Your access does not include %1, so no %2 can be chosen here.").arg(m_rights.module, m_noun),
        theme, {.role = AppTheme::BodyMedium, .color = TextColor::Muted}, m_searchState);
    m_closedNote->setObjectName(m_noun + QStringLiteral("PickerClosedNote"));
    m_closedNote->setVisible(!m_rights.view);
    searchColumn->addWidget(m_closedNote);
    // textEdited comes from the user's typing alone, while textChanged also follows setText() and
    // clear(). So text set by code updates the footer and the empty text but starts no search and
    // is not reported to m_onQueryChanged.
    connect(m_query, &QLineEdit::textEdited, this, &PartyPickerField::onQueryEdited);
    connect(m_query, &QLineEdit::textChanged, this, &PartyPickerField::refreshQueryTexts);
    connect(m_debounce, &Debouncer::fired, this, [this] { (void)search(m_pendingQuery); });
    // The index is checked against the current results, which a newer answer or clear() may have
    // shortened.
    connect(m_dropdown, &KeyboardSearchDropdown::resultSelected, this, [this](int index) {
        if (index >= 0 && index < m_results.size())
            select(m_results.at(index));
    });
    connect(m_dropdown, &KeyboardSearchDropdown::footerSelected, this, &PartyPickerField::openCreateForm);
    // The first click lists parties without a search text. Once an answer or a failure has come,
    // m_loaded keeps further clicks from asking again, until clear() resets it.
    connect(m_dropdown, &KeyboardSearchDropdown::fieldClicked, this, [this] {
        if (!m_loaded)
            (void)search(QString());
    });

    // The new-party form, under the search field.
    m_form = new QFrame(m_searchState);
    m_form->setObjectName(QStringLiteral("new") + capitalNoun + QStringLiteral("Form"));
    m_form->setAccessibleName(QStringLiteral("New ") + m_noun);
    const QColor border = colors.outlineVariant.isValid() ? colors.outlineVariant : colors.onSurface;
    // The selector names this one frame. A bare QFrame rule would also draw the border around the
    // labels inside, as QLabel derives from QFrame.
    m_form->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid %2; border-radius: 8px; }")
                              .arg(m_form->objectName(), border.name()));
    auto *form = new QVBoxLayout(m_form);
    form->setContentsMargins(16, 16, 16, 16);
    form->setSpacing(8);
    form->addWidget(createLabel(QStringLiteral("New ") + m_noun, theme, {.role = AppTheme::TitleSmall}, m_form));
    m_name = formField(QStringLiteral("Name"), QStringLiteral("new") + capitalNoun + QStringLiteral("Name"), theme, m_form);
    m_phone = formField(QStringLiteral("Phone (optional)"), QStringLiteral("new") + capitalNoun + QStringLiteral("Phone"), theme, m_form);
    m_phone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_email = formField(QStringLiteral("Email (optional)"), QStringLiteral("new") + capitalNoun + QStringLiteral("Email"), theme, m_form);
    m_address = formField(QStringLiteral("Address (optional)"), QStringLiteral("new") + capitalNoun + QStringLiteral("Address"), theme, m_form);
    m_gstin = formField(QStringLiteral("GSTIN (optional)"), QStringLiteral("new") + capitalNoun + QStringLiteral("Gstin"), theme, m_form);
    m_gstin->lineEdit()->setInputMethodHints(Qt::ImhUppercaseOnly);
    for (AppTextField *field : {m_name, m_phone, m_email, m_address, m_gstin})
        form->addWidget(field);
    m_formErrorLabel = createLabel(QString(), theme, {.role = AppTheme::BodySmall, .color = TextColor::Error}, m_form);
    m_formErrorLabel->setObjectName(QStringLiteral("new") + capitalNoun + QStringLiteral("Error"));
    form->addWidget(m_formErrorLabel);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), m_form);
    cancel->setObjectName(QStringLiteral("new") + capitalNoun + QStringLiteral("Cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    // Ignored while a save runs, so the form stays to show its outcome. Otherwise the form just
    // closes: the typed text stays in its fields, and openCreateForm replaces only the name.
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (m_saving)
            return;
        m_formOpen = false;
        refresh();
    });
    m_save = new BusyButton(QStringLiteral("Save ") + m_noun, Qt::white, m_form);
    m_save->setObjectName(QStringLiteral("new") + capitalNoun + QStringLiteral("Save"));
    connect(m_save, &QPushButton::clicked, this, &PartyPickerField::submitNewParty);
    buttons->addWidget(cancel);
    buttons->addWidget(m_save);
    form->addLayout(buttons);
    m_saveGuard = new SubmitGuard(m_form, {m_save});
    searchColumn->addWidget(m_form);
    outer->addWidget(m_searchState);

    // The chosen state: a read-only line with a button to change it.
    m_chosenState = new QFrame(this);
    m_chosenState->setObjectName(QStringLiteral("chosen") + capitalNoun);
    auto *chosen = new QVBoxLayout(m_chosenState);
    chosen->setContentsMargins(0, 0, 0, 0);
    chosen->setSpacing(4);
    chosen->addWidget(createLabel(label, theme, {.role = AppTheme::LabelMedium, .color = TextColor::Muted},
                                  m_chosenState));
    auto *line = new QHBoxLayout;
    line->setSpacing(4);
    // Heard as it shows the party, after whatever the pick did with the focus.
    m_chosenText = new SpokenStatus(theme, {.role = AppTheme::BodyLarge, .wordWrap = false}, m_chosenState);
    m_chosenText->setObjectName(QStringLiteral("chosen") + capitalNoun + QStringLiteral("Text"));
    // The label's own width is ignored by the layout, so a long name cannot widen the form; the
    // tooltip set in refresh() holds the full text.
    m_chosenText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(m_chosenText, 1);
    auto *change = new QToolButton(m_chosenState);
    change->setObjectName(QStringLiteral("change") + capitalNoun + QStringLiteral("Button"));
    change->setIcon(AppIcons::icon(QStringLiteral("close"), colors.onSurfaceVariant));
    change->setIconSize(QSize(18, 18));
    change->setToolTip(QStringLiteral("Change ") + m_noun);
    change->setAccessibleName(QStringLiteral("Change ") + m_noun);
    connect(change, &QToolButton::clicked, this, &PartyPickerField::clear);
    // A party the form hands in stays for a member who could not choose another.
    change->setVisible(m_rights.view);
    line->addWidget(change);
    chosen->addLayout(line);
    outer->addWidget(m_chosenState);

    // Brings the widgets in line with the initial members; until then both states, the form and
    // the error label have had no visibility set.
    refresh();
    refreshResults();
    refreshQueryTexts();
}

// How the owner shows a choice or removes it with nullopt. It does not call m_onChanged, so the
// owner can call it from inside that callback without a loop.
void PartyPickerField::setSelected(std::optional<Party> selected)
{
    m_selected = std::move(selected);
    // Kept in step with m_selected: the party's id, or an empty string when nothing is chosen.
    setProperty(enteredValueProperty, m_selected ? m_selected->id : QString());
    refresh();
}

void PartyPickerField::setQueryText(const QString &text)
{
    m_query->setText(text);
}

QString PartyPickerField::queryText() const
{
    return m_query->text();
}

bool PartyPickerField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_query && event->type() == QEvent::Resize) {
        // Right-aligned and centred vertically: in a field of 200 by 32 the spinner goes to x =
        // 200 - 12 - 16 = 172 and y = (32 - 16) / 2 = 8.
        m_spinner->move(m_query->width() - spinnerInset - spinnerSize, (m_query->height() - spinnerSize) / 2);
    }
    // The resize is only watched, not consumed, so the line edit still handles it.
    return QWidget::eventFilter(watched, event);
}

// The owner hears of every edit at once; the search waits until the typing pauses, because each
// edit restarts the debounce. Only the latest text is kept for it.
void PartyPickerField::onQueryEdited(const QString &text)
{
    if (m_onQueryChanged)
        m_onQueryChanged(text);
    m_pendingQuery = text;
    m_debounce->restart();
}

// Takes the text by value, since m_pendingQuery can change while the request is under way.
QCoro::Task<> PartyPickerField::search(QString text)
{
    if (!m_rights.view)
        co_return;
    QPointer<PartyPickerField> guard(this);
    // Taking a new token makes every earlier one stale, so of several overlapping searches only
    // the last started may write its answer.
    const RequestGeneration::Token generation = m_searches.next();
    const PartyRepository repository = m_repository;
    const QString trimmed = text.trimmed();
    // A blank query is sent as no search text at all; " asha " is searched as "asha", and that
    // trimmed form is also what m_answeredQuery records.
    const std::optional<QString> searchText = trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
    m_searching = true;
    refresh();
    try {
        const auto listParties = [repository, searchText](QString token) { return repository.list(token, searchText); };
        const PartyPage page = co_await m_auth.authorizedRequest(listParties);
        // The guard comes first, because m_searches is a member. A superseded search leaves
        // m_searching alone: it now belongs to the newer search, or was reset by select() or
        // clear().
        if (!guard || !m_searches.isCurrent(generation))
            co_return;
        m_results = page.items;
        m_loaded = true;
        m_answeredQuery = trimmed;
        m_searchError.reset();
    } catch (...) {
        // The list opens with the footer and says what failed in its place.
        const QString failure = userErrorText(std::current_exception(), QStringLiteral("Failed to search."));
        if (!guard || !m_searches.isCurrent(generation))
            co_return;
        // A failure also counts as loaded, or refresh() would keep the dropdown closed and the
        // message unseen. Clearing m_answeredQuery keeps the failure from reading as "nothing
        // found".
        m_results.clear();
        m_loaded = true;
        m_answeredQuery.clear();
        m_searchError = failure;
    }
    // Has to be false before refreshQueryTexts(), which shows neither the error nor the "nothing
    // found" text while a search runs.
    m_searching = false;
    refreshResults();
    refreshQueryTexts();
    refresh();
}

// Reports a choice and returns the search state to empty. party may refer into m_results, so it is
// last used before that list is cleared.
void PartyPickerField::select(const Party &party, bool created)
{
    // Set before the callback: the owner may call setSelected() from within it, and the refresh()
    // in there reads m_picked to decide whether the choice is spoken.
    m_picked = created ? Picked::Saved : Picked::Chosen;
    if (m_onChanged)
        m_onChanged(party);
    // Replies still on their way and a pending search belong to the text being cleared.
    m_debounce->cancel();
    m_searches.next();
    // The search just made stale returns without resetting this flag, so the spinner would
    // otherwise keep turning.
    m_searching = false;
    m_results.clear();
    m_answeredQuery.clear();
    m_formOpen = false;
    m_query->clear();
    refreshResults();
    refresh();
    // refresh() resets this only when a party is chosen. Without this line, an owner that did not
    // take the pick would have its next setSelected() spoken as if the user had picked it.
    m_picked = Picked::None;
}

// Asks the owner to drop the choice and resets the search. m_selected is not changed here, so the
// picker goes back to searching once the owner calls setSelected(nullopt).
void PartyPickerField::clear()
{
    if (m_onChanged)
        m_onChanged(std::nullopt);
    m_debounce->cancel();
    m_searches.next();
    m_searching = false;
    m_results.clear();
    m_answeredQuery.clear();
    m_searchError.reset();
    // Unlike after a pick, the next click into the field fetches the list afresh.
    m_loaded = false;
    m_query->clear();
    refreshResults();
    refresh();
}

void PartyPickerField::openCreateForm()
{
    // What was typed in the search becomes the proposed name. This replaces the name left from a
    // form cancelled earlier, while its other fields keep their text.
    m_name->setText(m_query->text().trimmed());
    m_formOpen = true;
    // The form has to be shown before its name field can take the focus.
    refresh();
    m_name->lineEdit()->setFocus(Qt::OtherFocusReason);
}

// Both the save button's click and the save itself go through m_saveGuard, which is given the
// coroutine to run as an action.
void PartyPickerField::submitNewParty()
{
    const SubmitGuard::Action action = [this] { return saveNewParty(); };
    (void)m_saveGuard->run(action);
}

// Checks the fields, sends the create request and, on success, picks the new party. The checks
// come before m_saving is set, so a refused field leaves the form usable and sends nothing; the
// first problem found is the one shown.
QCoro::Task<> PartyPickerField::saveNewParty()
{
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        m_formError = QStringLiteral("Enter a name.");
        refresh();
        co_return;
    }
    if (const auto problem =
            InputLimits::textFieldProblem(QStringLiteral("Name"), name, InputLimits::TextKind::name)) {
        m_formError = problem;
        refresh();
        co_return;
    }
    if (const auto problem = GstinCheck::fieldProblem(m_gstin->text())) {
        m_formError = problem;
        refresh();
        co_return;
    }
    // The GSTIN is sent in its normalised form, not as typed; if nothing is left of it, it goes as
    // no value.
    const QString gstin = GstinCheck::normalised(m_gstin->text());
    QPointer<PartyPickerField> guard(this);
    m_saving = true;
    // The message of an earlier try goes away as the new one starts.
    m_formError.reset();
    refresh();
    // Filled by position: name, phone, email, GSTIN, address. The form shows the address before
    // the GSTIN, so the order on screen is not the order here.
    const PartyInput input{name, trimmedOrNone(m_phone), trimmedOrNone(m_email),
                           gstin.isEmpty() ? std::nullopt : std::optional(gstin),
                              trimmedOrNone(m_address)};
    const PartyRepository repository = m_repository;
    // The key is settled only after a party was created, so another try after a failure still
    // works with the same unsettled m_createKey.
    const QString key = m_createKey.forAttempt();
    std::optional<Party> created;
    // The exception is kept for later, so that success and failure share the one guard test below
    // before any member is touched.
    std::exception_ptr failure;
    try {
        const auto create = [repository, input, key](QString token) { return createAt(repository, token, input, key); };
        created = co_await m_auth.authorizedRequest(create);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    if (failure)
        m_formError = userErrorText(failure, QStringLiteral("Failed to save this %1.").arg(m_noun));
    // Reset for both outcomes and before select(), so that "Cancel" works again whichever way the
    // save ended.
    m_saving = false;
    if (created) {
        m_createKey.settle();
        // Emptied before the pick, so the next new party does not start with this one's details.
        // created is a local copy and is not affected.
        for (AppTextField *field : {m_name, m_phone, m_email, m_address, m_gstin})
            field->setText(QString());
        select(*created, true);
        co_return;
    }
    refresh();
}

// Brings every widget in line with the members and can be called at any time. The methods here
// change members first and call it afterwards.
void PartyPickerField::refresh()
{
    const bool chosen = m_selected.has_value();
    if (chosen && m_searchState->isVisible() && m_query->hasFocus()) {
        // Picked by a key in the search field (Tab, Return), which is still on its way through the
        // field, and Tab moves the focus on from there: the field goes once the key is done, so the
        // focus moves once, to what follows the picker, never a second time from there.
        QMetaObject::invokeMethod(this, &PartyPickerField::showState, Qt::QueuedConnection);
    } else {
        showState();
    }
    if (chosen) {
        // A party with a phone reads as its name, " · " and the phone; without one the name stands
        // alone, with no separator.
        const QString phone = m_selected->phone.value_or(QString());
        const QString text = phone.isEmpty() ? m_selected->name : m_selected->name + QStringLiteral(" · ") + phone;
        m_chosenText->setToolTip(text);
        // A choice the form hands in (a draft, an edit) is shown; one made here is heard too.
        if (text != m_chosenText->text() && m_picked != Picked::None)
            announceChoice(text);
        else if (text != m_chosenText->text())
            m_chosenText->showQuietly(text);
        // The pick is spoken once; later refreshes, and choices the owner sets itself, stay quiet.
        m_picked = Picked::None;
    } else {
        m_chosenText->clear();
    }
    m_spinner->setVisible(m_searching);
    // The open form takes the place of the results, even when there are some.
    m_dropdown->setShowResults(m_loaded && !m_formOpen);
    // True only when the form's state has to change: hidden but wanted, or shown but not wanted.
    // So createFormShown is sent once per change, not on every refresh. isHidden() tells the
    // form's own state even while its parent is hidden, which isVisible() would not.
    if (m_form->isHidden() == m_formOpen) {
        m_form->setVisible(m_formOpen);
        Q_EMIT createFormShown(m_formOpen);
    }
    m_formErrorLabel->setText(m_formError.value_or(QString()));
    m_formErrorLabel->setVisible(m_formError.has_value());
}

// Reads m_selected itself instead of being handed a value, so a call queued by refresh() shows the
// choice as it stands when it runs.
void PartyPickerField::showState()
{
    const bool chosen = m_selected.has_value();
    // "Change" hands the keyboard to the emptied search field, where the next name is typed: the
    // field shows before the button hides, so the focus goes there in one move and not first to
    // whatever follows the picker.
    const bool changing = !chosen && m_chosenState->isVisible() && m_chosenState->isAncestorOf(QApplication::focusWidget());
    m_searchState->setVisible(!chosen);
    if (changing)
        m_query->setFocus(Qt::OtherFocusReason);
    m_chosenState->setVisible(chosen);
}

// Has to follow every change of m_results, so that the dropdown's count and the rows it asks for
// by index match the list.
void PartyPickerField::refreshResults()
{
    m_dropdown->setResults(int(m_results.size()), [this](int index) { return resultRow(index); });
}

void PartyPickerField::refreshQueryTexts()
{
    const QString query = m_query->text().trimmed();
    if (m_footerText) {
        // arg() with two values fills both places in one pass, so a "%2" typed into the search
        // stays as typed. With "asha" and "customer" the footer reads: Add "asha" as a new
        // customer.
        m_footerText->setText(query.isEmpty() ? QStringLiteral("Add a new ") + m_noun
                                              : QStringLiteral("Add \"%1\" as a new %2").arg(query, m_noun));
    }
    // Only a search that answered this very text with nothing says so.
    const bool nothing = m_loaded && !m_searching && m_results.isEmpty() && !query.isEmpty() && m_answeredQuery == query;
    // A failed search wins over "nothing found". While typing runs ahead of the answer, say "ash"
    // in the field and "as" answered, the empty text is blank.
    if (m_searchError && m_loaded && !m_searching)
        m_dropdown->setEmptyText(*m_searchError);
    else
        m_dropdown->setEmptyText(nothing ? noPartyNamed(m_noun, query) : QString());
}

void PartyPickerField::announceChoice(const QString &text)
{
    // The spoken text says how the party came to be chosen, while the label shows text alone.
    // m_picked has to be still set here, so refresh() resets it after this call.
    const QString spoken = (m_picked == Picked::Saved ? QStringLiteral("New %1 saved: ").arg(m_noun)
                                                     : capitalized(m_noun) + QStringLiteral(": "))
                           + text;
    // Heard once the pick has had its effect on the focus, as the last thing heard of it.
    m_chosenText->sayAfterThisTurn(text, spoken);
}

// index has to be within m_results; the dropdown is given the count together with this callback in
// refreshResults.
QWidget *PartyPickerField::resultRow(int index) const
{
    return partyResultRow(AppTheme::current(), m_results.at(index));
}

#include "moc_party_picker_field.cpp"
