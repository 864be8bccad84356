#pragma once

#include "ui/theme/app_theme.h"

#include <QLabel>

// The title of what opens: the section the shell shows, or a page pushed over it. A screen reader
// hears it as it opens: it is a notification named by the title, which appears anew (as a message
// does) whenever other words take its place, wherever the keyboard focus stays. Shown again with
// the same words (a page above it closed) it is a plain label: what is heard then is where the
// focus returns.
class SectionTitle : public QLabel {
    Q_OBJECT
public:
    SectionTitle(const AppTheme &theme, AppTheme::TextRole role, QWidget *parent = nullptr);

    // Shows title; announced when the title is on screen.
    void present(const QString &title);
    // Shows title as a plain label, not heard: words that stand in until present() gives the
    // title's own (a page's record still on its way).
    void showQuietly(const QString &title);
    // Whether this showing tells something new.
    bool isNews() const { return m_news; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Presented since it last showed.
    bool m_unshown = true;
    bool m_news = true;
};
