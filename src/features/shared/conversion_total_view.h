#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class AppTextField;
class QLabel;

// The total of a document about to become a bill, with tax, and what the conversion will record
// as paid: the amount typed, or the whole total when an account is chosen and the amount is left
// empty (as the billing page fills it in); and what then stays due. The conversion pages send
// paymentAmount() and show the same lines.
class ConversionTotalView : public QWidget {
    Q_OBJECT
public:
    // totalLabel names the figure: "Total with GST", or the document's own total.
    explicit ConversionTotalView(QString totalLabel, QWidget *parent = nullptr);

    // The bill's total with tax; none while it is not known, with why in place of the figure.
    void setTotal(std::optional<double> total, const QString &unknownText = QString());
    // The account chosen (none: no payment) and the amount as typed.
    void setPayment(bool accountChosen, const QString &amountText);
    // The amount field the payment line explains: it is heard with the field as its description.
    void describe(AppTextField *amount);

    std::optional<double> total() const { return m_total; }
    // What the conversion sends as paid: none when no account is chosen, nothing is paid, the
    // amount does not read, or the total an empty amount stands for is not known yet.
    std::optional<double> paymentAmount() const;
    // An account is chosen, the amount is empty and the total is not known: nothing to fill in.
    bool waitsForTotal() const;
    QString totalText() const;
    QString dueText() const;

private:
    void refresh();

    QString m_totalName;
    std::optional<double> m_total;
    QString m_unknownText;
    bool m_accountChosen = false;
    QString m_amountText;
    QLabel *m_totalLabel;
    QLabel *m_dueLabel;
    QPointer<AppTextField> m_described;
};
