#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class AppTheme;
class BillingController;
class FigureStop;
class QFrame;
class QLabel;
class QProgressBar;
class QVBoxLayout;
class SpokenStatus;

// The totals of the bill form: the back-end's preview row by row once there is one, else
// "Calculating…" while the first one runs, else the estimated subtotal before tax. A stop of the
// keyboard ("Total", heard with every row as shown), and the grand total with what stays due is
// heard whenever a new preview changes either, so the bill's figures are known before it is
// completed.
class BillTotalsPanel : public QWidget {
    Q_OBJECT
public:
    explicit BillTotalsPanel(const AppTheme &theme, QWidget *parent = nullptr);

    void showState(const BillingController &controller);

    // "label: amount" of every row shown, in order, for the box; empty without a preview.
    QStringList rowTexts() const;
    QString estimateText() const;
    bool isRefreshing() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Entry {
        QString label;
        double amount;
    };

    static QString grandTotalLabel();
    void showEntries(const QList<Entry> &entries);
    // Answers the row's amount label.
    QLabel *addRow(const QString &label, double amount, bool emphasised);
    // The grand total with the due, as heard; said anew only when they changed.
    void sayGrandTotal(const QList<Entry> &entries);

    const AppTheme &m_theme;
    QLabel *m_estimate = nullptr;
    QFrame *m_box = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QProgressBar *m_refreshing = nullptr;
    int m_shownRevision = -1;
    QStringList m_shownLabels; // of the rows in the box, in order
    QList<QLabel *> m_amounts; // of the rows in the box, in order
    SpokenStatus *m_grandTotal = nullptr;
    QString m_saidTotal;
    FigureStop *m_stop;
};
