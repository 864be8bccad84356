#pragma once

#include "core/billing/bill_models.h"
#include "core/billing/billing_repository.h"
#include "core/common/request_generation.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <optional>

class AuthController;

// What the back-end says of a bill before it is made, by the preview the billing form asks for:
// its figures, or why it would refuse it (a line's product without the HSN code a registered
// customer's bill needs, a product no longer sold, …). A page that turns another document into a
// bill asks it before its action, so a refusal is said before the user presses it, not offered
// afterwards as a retry that cannot succeed. Only the latest check counts.
class BillPreviewCheck : public QObject {
    Q_OBJECT
public:
    // failureText: what a failure to ask says when the back-end gave no words of its own.
    BillPreviewCheck(BillingRepository repository, AuthController &auth, QString failureText,
                     QObject *parent = nullptr);

    // Asks about input as it stands, without its payment (which is no part of the bill's
    // figures). Never raises.
    QCoro::Task<> check(CreateBillInput input);
    // The input changed: its figures no longer hold and a check on its way is dropped. A refusal
    // stands until the next answer: what it refused (a product's missing HSN code) most often
    // still holds, and the action must not be offered meanwhile.
    void reset();

    bool isChecking() const { return m_checking; }
    // The bill's figures; none before an answer, and when it was refused or the check failed.
    const std::optional<BillPreview> &preview() const { return m_preview; }
    // Why the back-end would refuse the bill as it stands; none otherwise.
    const std::optional<QString> &refusal() const { return m_refusal; }
    // Why asking failed (no reply, a fault): no refusal, the action itself may still succeed.
    const std::optional<QString> &failure() const { return m_failure; }

Q_SIGNALS:
    void changed();

private:
    BillingRepository m_repository;
    AuthController &m_auth;
    QString m_failureText;
    RequestGeneration m_checks;
    bool m_checking = false;
    std::optional<BillPreview> m_preview;
    std::optional<QString> m_refusal;
    std::optional<QString> m_failure;
};
