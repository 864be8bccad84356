#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class ListLoaderBase;
class ListPage;
class DocumentCardModel;

// One recorded return as its card shows it.
struct ReturnCard {
    QString title;
    QString subtitle;
    QString amount;
    QString method;

    // "CN-0005 · Salt & Spice Traders · Damaged · 18/12/2026": the note the return is named by
    // everywhere else leads, so it can be found here by that number; the day is India's.
    static QString subtitleOf(const std::optional<QString> &noteNumber, const QString &party, const QString &reason,
                              const QDateTime &recordedAt);
};

// The words of one returns list.
struct ReturnListTexts {
    QString title;
    QString emptyTitle;
    QString emptyHint;
};

// The list page both returns lists share, over their loader: a header with the number of rows
// and the caller's actions, and the cards.
class ReturnListView : public QWidget {
    Q_OBJECT
public:
    ReturnListView(ListLoaderBase &loader, ReturnListTexts texts, QList<QWidget *> actions, QWidget *parent = nullptr);

    void setCards(const QList<ReturnCard> &cards);

Q_SIGNALS:
    // A tap on the card of this row.
    void opened(int row);

private:
    ListPage *m_page = nullptr;
    DocumentCardModel *m_model = nullptr;
};
