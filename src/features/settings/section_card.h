#pragma once

#include <QWidget>

class AppTheme;

// The frame of every card of the settings page: a surface-coloured box with a 1 px border,
// corner radius 12 and 16 inside, holding the title above the card's content.
class SectionCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPadding = 16;
    static constexpr int kCornerRadius = 12;
    static constexpr int kTitleGap = 16;

    SectionCard(const AppTheme &theme, const QString &title, QWidget *content, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    QWidget *content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QWidget *m_content;
    QColor m_fill;
    QColor m_border;
};
