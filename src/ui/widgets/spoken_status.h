#pragma once

#include "ui/widgets/label_factory.h"
#include "ui/widgets/measured_label.h"

// A line of text that a screen reader hears when it says something new: then it is a notification
// named by its words (or by a fuller spoken form of them, which may add what the line stands
// under: "Customer: Kulkarni Traders"), announced as it appears. A line shown quietly is a plain
// label. It shows only while it has something to say, so what is heard is what the screen shows.
class SpokenStatus : public MeasuredLabel {
    Q_OBJECT
public:
    SpokenStatus(const AppTheme &theme, const LabelOptions &options, QWidget *parent = nullptr);

    // Shows text and has it heard at once (as spoken, when given); an empty text hides the line.
    void say(const QString &text, const QString &spoken = QString());
    // Shows text at once, heard once the events of the present turn are handled, so that it
    // follows the focus moves they make (a Tab that picked a row and moved on); put away
    // meanwhile, it says nothing.
    void sayAfterThisTurn(const QString &text, const QString &spoken = QString());
    // Shows text as a plain label, without a word: what the screen holds already (a draft's).
    void showQuietly(const QString &text);
    // Hides the line without a word.
    void clear();

    // What a screen reader hears of the line; empty while it is a plain label.
    QString spokenText() const { return m_spoken; }

    // How many rows a search found: "1 result", "12 results".
    static QString resultCount(qsizetype count);

private:
    QString m_spoken;
    // Counts what was said, so that a later word cancels one still waiting for its turn.
    int m_said = 0;
};
