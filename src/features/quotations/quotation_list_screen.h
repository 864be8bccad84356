#pragma once

#include "core/billing/bill_models.h"
#include "features/quotations/quotation_collection.h"

#include <QSet>
#include <QWidget>

#include <qcorotask.h>

class ListScreenHeader;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QuotationsListController;
class StoreSession;

// The documents of one quotation-type collection as the shell's section shows them: the header
// with the back-end's count and the new button, the error line, the ad slot and a card per
// document, with viewing, conversion into a bill and deletion. Changes are offered only to
// members who may manage the collection's module. It finds its scopes the first time it is shown
// and loads then.
class QuotationListScreen : public QWidget {
    Q_OBJECT
public:
    QuotationListScreen(const StoreSession &session, const QuotationCollection &collection,
                        QWidget *parent = nullptr);

    const QuotationCollection &collection() const { return m_collection; }
    // None until the screen has been shown once.
    QuotationsListController *controller() const { return m_controller; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void initialize();
    void refresh();
    void openPreview(const QString &id);
    QCoro::Task<> createDocument();
    QCoro::Task<> convertDocument(Bill document);
    QCoro::Task<> deleteDocument(Bill document);
    void setRunning(const QString &id, bool running);

    const StoreSession &m_session;
    const QuotationCollection &m_collection;
    QuotationsListController *m_controller = nullptr;
    bool m_canManage = false;
    // Documents whose conversion or deletion runs.
    QSet<QString> m_running;

    QWidget *m_pending = nullptr;
    ListScreenHeader *m_header = nullptr;
    QLabel *m_error = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_cards = nullptr;
    QVBoxLayout *m_cardsLayout = nullptr;
    QWidget *m_empty = nullptr;
};
