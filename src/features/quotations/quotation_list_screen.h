#pragma once

#include "core/billing/bill_models.h"
#include "features/quotations/quotation_collection.h"

#include <QSet>
#include <QWidget>

#include <qcorotask.h>

class ListPage;
class QuotationsListController;
class RowWidgetView;
class StoreSession;

// The documents of one quotation-type collection as the shell's section shows them: the header
// with the back-end's count and the new button, the error line, the ad slot and a card per
// document, with viewing, conversion into a bill and deletion. Changes are offered only to
// members who may manage the collection's module. It loads the first time it is shown. A
// conversion says the new bill's number and leaves the focus on the converted document.
class QuotationListScreen : public QWidget {
    Q_OBJECT
public:
    QuotationListScreen(const StoreSession &session, const QuotationCollection &collection,
                        QWidget *parent = nullptr);

    const QuotationCollection &collection() const { return m_collection; }
    QuotationsListController *controller() const { return m_controller; }

private:
    void refresh();
    QWidget *documentCard(const Bill &document);
    void openPreview(const QString &id);
    QCoro::Task<> createDocument();
    QCoro::Task<> convertDocument(Bill document);
    QCoro::Task<> deleteDocument(Bill document);
    void setRunning(const QString &id, bool running);
    void focusDocument(const QString &id);

    const StoreSession &m_session;
    const QuotationCollection &m_collection;
    QuotationsListController *m_controller = nullptr;
    bool m_canManage = false;
    // Documents whose conversion or deletion runs.
    QSet<QString> m_running;

    ListPage *m_page = nullptr;
    RowWidgetView *m_rows = nullptr;
};
