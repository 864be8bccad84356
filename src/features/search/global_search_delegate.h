#pragma once

#include "core/common/request_generation.h"
#include "core/search/search_models.h"
#include "core/search/search_repository.h"
#include "features/search/search_hit_openers.h"

#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

class ArrowKeyColumn;
class AuthController;
class Debouncer;
class QLabel;
class QLineEdit;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;
class StoreSession;

// The store-wide search page: the user types, and 300 ms after the last keystroke the back-end's
// products, customers, bills and quotations matching the text are listed in four groups.
// Choosing a hit closes the page, then opens the hit's place from the widget the search was
// opened from. Only the reply to the latest text is ever shown.
class GlobalSearchDelegate : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDebounceMs = 300;

    GlobalSearchDelegate(const StoreSession &session, SearchHitOpeners openers, QWidget *openedFrom,
                         QWidget *parent = nullptr);

    // What the body shows.
    enum class BodyState { Hint, Waiting, Failed, NoResults, Results };
    BodyState bodyState() const { return m_state; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void textChanged(const QString &text);
    void searchNow();
    QCoro::Task<> runSearch(RequestGeneration::Token token, QString text);
    void showResults(const SearchResults &results);
    void showMessage(BodyState state, const QString &text);
    void addSection(const QString &title, const QList<SearchResultItem> &items, const QString &icon);
    void open(const SearchResultItem &item);

    QPointer<AuthController> m_auth;
    SearchRepository m_repository;
    SearchHitOpeners m_openers;
    QPointer<QWidget> m_openedFrom;
    Debouncer *m_debounce;
    RequestGeneration m_generation;
    QString m_lastSearched;
    BodyState m_state = BodyState::Hint;

    QLineEdit *m_field;
    QToolButton *m_clear;
    QStackedLayout *m_body;
    QLabel *m_message;
    QWidget *m_spinner;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    ArrowKeyColumn *m_arrows;
};
