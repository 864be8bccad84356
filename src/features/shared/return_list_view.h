#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class DocumentCardDelegate;
class ListScreenHeader;
class QLabel;
class QListView;
class QStandardItemModel;

// One recorded return as its card shows it.
struct ReturnCard {
    QString title;
    QString subtitle;
    QString amount;
    QString method;
};

// The words of one returns list.
struct ReturnListTexts {
    QString title;
    QString emptyTitle;
    QString emptyHint;
};

// The page both returns lists share: a header with the number of rows and the caller's actions,
// the error of the last load, the ad slot and the cards, 8 pixels apart; a progress indicator
// while the first load runs and an empty state when there is nothing, never after a failed load.
class ReturnListView : public QWidget {
    Q_OBJECT
public:
    ReturnListView(ReturnListTexts texts, QList<QWidget *> actions, QWidget *parent = nullptr);

    void setCards(const QList<ReturnCard> &cards, bool loading, const std::optional<QString> &error);

Q_SIGNALS:
    // A tap on the card of this row.
    void opened(int row);

private:
    ListScreenHeader *m_header = nullptr;
    QLabel *m_error = nullptr;
    QStandardItemModel *m_model = nullptr;
    QListView *m_list = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_empty = nullptr;
};
