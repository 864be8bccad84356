#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class AppTheme;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class QVariantAnimation;

// A search field with its results in a card right under it, driven from the keyboard: Up and
// Down move a highlight, Return, keypad Enter and Tab (Shift+Tab too) pick the highlighted row.
// The caller owns the text and the search: it hands in the results, an optional footer row and
// whether the list shows. The keys are observed, never consumed, so the field and the focus
// chain still act on them; a Return that picked a row stops once the field has had it, and presses
// no dialog's default button. The dropdown never changes the text, hides its list or moves focus.
class KeyboardSearchDropdown : public QWidget {
    Q_OBJECT

public:
    // Builds the view of result `index`; the dropdown takes ownership of it.
    using RowBuilder = std::function<QWidget *(int index)>;

    // `field` is the caller's line edit; it is placed above the list and reparented here.
    KeyboardSearchDropdown(const AppTheme &theme, QLineEdit *field, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }

    // New results. The highlight returns to the first row when their number changes.
    void setResults(int count, RowBuilder builder);
    // A last row after the results (nullptr for none); the dropdown takes ownership. The
    // highlight returns to the first row when the footer comes or goes.
    void setFooter(QWidget *footer);
    void setShowResults(bool show);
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

Q_SIGNALS:
    void resultSelected(int index);
    void footerSelected();
    // The field was clicked.
    void fieldClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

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
    void pick(int row);
    void scrollHighlightIntoView();

    QLineEdit *m_field;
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
    int m_maxHeight = 240;
    bool m_showResults = false;
    // The Return on its way through the field picked a row.
    bool m_pickedByReturn = false;
};
