#pragma once

#include "core/challans/delivery_challan_repository.h"
#include "core/common/request_generation.h"

#include <QWidget>

#include <qcorotask.h>

#include <optional>

class DocumentPageBody;
class QPushButton;
class StoreSession;
class TitledPage;

// The page of one delivery challan: customer, date and status, its lines and notes. An open
// challan offers "Convert to bill" to members who may manage billing; the challan is loaded
// again whenever the conversion page closes. A failed reload keeps the challan on screen and
// says so in a snack bar.
class DeliveryChallanDetailScreen : public QWidget {
    Q_OBJECT
public:
    DeliveryChallanDetailScreen(const StoreSession &session, QString challanId, QWidget *parent = nullptr);

    const std::optional<DeliveryChallan> &challan() const { return m_challan; }
    bool isLoading() const { return m_loading; }
    std::optional<QString> errorText() const { return m_error; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> load();
    QCoro::Task<> convert();
    void refresh();
    QWidget *buildView(const DeliveryChallan &challan) const;

    const StoreSession &m_session;
    QString m_challanId;
    DeliveryChallanRepository m_repository;
    bool m_loadStarted = false;
    bool m_loading = false;
    // Only the latest of overlapping loads writes.
    RequestGeneration m_loads;
    std::optional<QString> m_error;
    std::optional<DeliveryChallan> m_challan;

    TitledPage *m_page = nullptr;
    QPushButton *m_convert = nullptr;
    DocumentPageBody *m_body = nullptr;
};
