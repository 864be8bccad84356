#pragma once

#include <QColor>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class AppTheme;
class Clock;
class ClockTimer;
class QLineEdit;
class SpokenStatus;
class QScrollArea;
class QVBoxLayout;
class QVariantAnimation;

// A search field with its results in a card right under it, driven from the keyboard: Up and
// Down move a highlight, Return, keypad Enter and Tab (Shift+Tab too) pick the highlighted row.
// The caller owns the text and the search: it hands in the results, an optional footer row and
// whether the list shows. The keys are observed, never consumed, so the field and the focus
// chain still act on them; a Return that picked a row stops once the field has had it, and presses
// no dialog's default button, and a Tab whose pick moved the focus itself goes no further. The
// dropdown never changes the text, hides its list or moves focus.
//
// A screen reader hears it as the screen shows it. A line under the field says how many rows were
// found ("2 results"), or the caller's words for a search that found nothing; the highlighted row
// is the list's current item, announced by its whole text when the list appears and as Up and Down
// move it, while the keyboard stays in the field; a pick is confirmed on that line ("Kulkarni
// Traders chosen.") until the field is edited again. New results keep the highlight on the row the
// user moved it to when that row is among them, so Return picks the row last heard. While the
// user types, results are heard once the typing pauses (kSettleMs), not each set that a later key
// replaces before it could be read.
class KeyboardSearchDropdown : public QWidget {
    Q_OBJECT

public:
    // Builds the view of result `index`; the dropdown takes ownership of it.
    using RowBuilder = std::function<QWidget *(int index)>;

    static constexpr int kSettleMs = 300;

    // `field` is the caller's line edit; it is placed above the list and reparented here. The
    // clock times the pause in typing after which results are heard.
    KeyboardSearchDropdown(const AppTheme &theme, Clock &clock, QLineEdit *field, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }

    // New results. The highlight returns to the first row when their number changes.
    void setResults(int count, RowBuilder builder);
    // A last row after the results (nullptr for none); the dropdown takes ownership. The
    // highlight returns to the first row when the footer comes or goes.
    void setFooter(QWidget *footer);
    void setShowResults(bool show);
    // What the line under the field says when the list shows no result ("No product named …");
    // empty: nothing. Shown and heard only while the list is to show (setShowResults).
    void setEmptyText(const QString &text);
    // How a pick of a result is confirmed; "%1" stands for the row's first text (its name).
    void setPickedText(const QString &text);
    // Says text on the line under the field (heard too) until the field is next edited, as a pick
    // does: for what the caller adds another way (a scanned barcode).
    void confirm(const QString &text);
    // The list grows with its rows up to this height (or the height of its first five rows, when
    // more) and scrolls beyond it.
    void setMaxHeight(int height);

    // Results plus the footer row.
    int rowCount() const;
    int highlightedRow() const { return m_highlighted; }
    bool isListShown() const;
    // The rows a person sees whole in the list without scrolling it.
    int visibleRowCount() const;
    // The view holding row `row` (the builder's view or the footer inside its surface).
    QWidget *rowWidget(int row) const;
    // The line under the field: the count, the empty text or the last pick.
    SpokenStatus *statusLine() const { return m_status; }

Q_SIGNALS:
    void resultSelected(int index);
    void footerSelected();
    // The field was clicked.
    void fieldClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct Row {
        QWidget *surface = nullptr;
        QVariantAnimation *fade = nullptr;
    };

    QWidget *makeSurface(QWidget *content);
    void rebuildRows(int oldRowCount, bool hadFooter);
    void retireRows();
    void refreshList();
    int listHeight() const;
    void refreshHighlight();
    void move(int step);
    // focusStays: the keyboard stays in the field (Return, a click), not moved on by Tab.
    void pick(int row, bool focusStays);
    void scrollHighlightIntoView();
    // What the line under the field says now: the count, the empty text, the last pick or nothing.
    QString statusText() const;
    // The list changed what it shows: the line and the highlighted row are heard once the layout
    // has placed them, when they are news (anew: even when they were heard already).
    void scheduleAnnouncement(bool anew = false);
    // What the rows say, one entry each, the footer as a mark of its own.
    QStringList rowIdentities() const;
    void announce();
    // Moves a screen reader's focus to the highlighted row, or back to the field.
    void speakHighlight();
    void speakField();

    QLineEdit *m_field;
    SpokenStatus *m_status;
    QWidget *m_card;
    QScrollArea *m_scroll;
    QWidget *m_content;
    QVBoxLayout *m_rowsLayout;
    QColor m_highlightColor;
    std::vector<Row> m_rows;
    RowBuilder m_builder;
    QPointer<QWidget> m_footer;
    int m_resultCount = 0;
    int m_highlighted = 0;
    // The user moved the highlight since the rows last changed: it follows its row.
    bool m_userMoved = false;
    QString m_emptyText;
    QString m_pickedText;
    QString m_confirmation;
    bool m_announcing = false;
    bool m_announceAnew = false;
    // Runs while the user types; what comes meanwhile is heard when it stops.
    ClockTimer *m_typing;
    bool m_heldForTyping = false;
    // The rows as last heard; none since the list was put away.
    std::optional<QStringList> m_heardRows;
    // The row a screen reader was last told is current, or -1 while that is the field.
    int m_spokenRow = -1;
    int m_maxHeight = 240;
    bool m_showResults = false;
    // The Return on its way through the field picked a row.
    bool m_pickedByReturn = false;
};
