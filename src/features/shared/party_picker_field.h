#pragma once

#include "core/api/idempotency_key.h"
#include "core/common/request_generation.h"
#include "core/parties/party_repository.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class AppTextField;
class AuthController;
class BusyButton;
class CircularProgressIndicator;
class Clock;
class Debouncer;
class KeyboardSearchDropdown;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class SpokenStatus;
class SubmitGuard;

// What the member may do with the parties a picker chooses from.
struct PartyPickerRights {
    bool view = true;   // search and pick; without it nothing is searched and the field says why
    bool create = true; // add one from the inline form
    QString module;     // the module's name as the Team page shows it ("Customers")
};

// The chooser of a customer or a supplier in the document forms: searches the store's parties
// while the user types (350 ms after the last keystroke), picks one with the arrow keys and Enter,
// or creates one in an inline form and picks it at once. The form owns the choice: it passes it
// in with setSelected() and hears of every pick and clear through onChanged, before the field
// resets. Its words follow its noun ("customer", "supplier").
class PartyPickerField : public QWidget {
    Q_OBJECT
public:
    using OnChanged = std::function<void(const std::optional<Party> &party)>;
    // Hears the search field's whole text on every edit the user makes, before the debounce;
    // never on the field's own clears.
    using OnQueryChanged = std::function<void(const QString &text)>;

    static constexpr int kDebounceMs = 350;

    // None shows the search state, a party the chosen state.
    void setSelected(std::optional<Party> selected);
    const std::optional<Party> &selected() const { return m_selected; }
    // Puts a name kept from before into the search field: shown, neither searched nor reported.
    void setQueryText(const QString &text);
    QString queryText() const;

    bool isSearching() const { return m_searching; }
    bool isLoaded() const { return m_loaded; }
    bool isFormOpen() const { return m_formOpen; }
    bool isSaving() const { return m_saving; }
    const QList<Party> &results() const { return m_results; }
    std::optional<QString> formError() const { return m_formError; }
    KeyboardSearchDropdown *dropdown() const { return m_dropdown; }

Q_SIGNALS:
    // The inline new-party form opened or closed: a form with fields of its own for the same
    // details (a phone, a GSTIN) sets them aside meanwhile, so the page never shows two of each.
    void createFormShown(bool shown);

protected:
    PartyPickerField(AuthController &auth, PartyRepository repository, PartyPickerRights rights, QString noun,
                     QString label, OnChanged onChanged, OnQueryChanged onQueryChanged, Clock &clock, QWidget *parent);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onQueryEdited(const QString &text);
    QCoro::Task<> search(QString text);
    // created: the party was just saved from the inline form.
    void select(const Party &party, bool created = false);
    void clear();
    void openCreateForm();
    void submitNewParty();
    QCoro::Task<> saveNewParty();
    void refresh();
    // The search or the chosen state, as the choice says.
    void showState();
    void refreshResults();
    void refreshQueryTexts();
    void announceChoice(const QString &text);
    QWidget *resultRow(int index) const;

    AuthController &m_auth;
    PartyRepository m_repository;
    PartyPickerRights m_rights;
    QString m_noun;
    OnChanged m_onChanged;
    OnQueryChanged m_onQueryChanged;
    Debouncer *m_debounce;
    RequestGeneration m_searches;
    QString m_pendingQuery;
    // The text the shown results answer.
    QString m_answeredQuery;
    // How the choice about to show came about: heard only when made here.
    enum class Picked { None, Chosen, Saved };
    Picked m_picked = Picked::None;

    std::optional<Party> m_selected;
    bool m_searching = false;
    QList<Party> m_results;
    bool m_formOpen = false;
    bool m_loaded = false;
    bool m_saving = false;
    IdempotencyKey m_createKey; // the party the form adds: every try until it exists
    std::optional<QString> m_formError;
    // The last search's failure, said in the list's place: a failed search never reads as no party.
    std::optional<QString> m_searchError;

    QWidget *m_searchState;
    QLineEdit *m_query;
    CircularProgressIndicator *m_spinner;
    KeyboardSearchDropdown *m_dropdown;
    QPointer<QLabel> m_footerText;
    QLabel *m_closedNote;
    QFrame *m_form;
    AppTextField *m_name;
    AppTextField *m_phone;
    AppTextField *m_email;
    AppTextField *m_address;
    AppTextField *m_gstin;
    QLabel *m_formErrorLabel;
    BusyButton *m_save;
    SubmitGuard *m_saveGuard;
    QFrame *m_chosenState;
    SpokenStatus *m_chosenText;
};
