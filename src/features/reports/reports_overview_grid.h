#pragma once

#include <QWidget>

class FlowLayout;

// The reports overview's cards in columns that follow the width: three from 840 px, two from
// 600 px, else one, each card as wide as its share of the width less the 16 px gaps. The cards
// wrap with 16 px between them and between lines, each as tall as its own content.
class ReportsOverviewGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 16;

    explicit ReportsOverviewGrid(QWidget *parent = nullptr);

    static int columnsFor(double width);
    // A card's exact width; the cards get its whole part so that they always fit.
    static double cardWidthFor(double width);

    // Takes the card; the cards keep the order they were added in.
    void addCard(QWidget *card);
    // Deletes every card.
    void clear();
    int cardCount() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitCards();

    FlowLayout *m_flow;
};
