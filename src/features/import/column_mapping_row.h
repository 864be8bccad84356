#pragma once

#include "core/import/import_models.h"
#include "ui/theme/app_theme.h"

#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;

// One column of an import file beside the field it fills: the header ("(blank column)" when
// empty) over its sample, an arrow, and a drop-down of "Don't import" and the fields (" *" on the
// required ones). Fields taken by other columns are disabled; the row's own choice never is.
class ColumnMappingRow : public QWidget {
    Q_OBJECT
public:
    using ChoiceCallback = std::function<void(std::optional<QString> key)>;

    ColumnMappingRow(const QString &header, const QString &sample, QList<ImportFieldDef> fields,
                     ChoiceCallback onChoice, const AppTheme &theme, QWidget *parent = nullptr);

    // Shows selected (none: "Don't import") and disables the keys in taken, except selected.
    void setChoice(const std::optional<QString> &selected, const QSet<QString> &taken);

    QComboBox *dropDown() const { return m_dropDown; }
    QString headerText() const;
    // The whole sample; the label shows it cut with an ellipsis when it does not fit.
    QString sampleText() const { return m_sample; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void elideSample();

    QList<ImportFieldDef> m_fields;
    ChoiceCallback m_onChoice;
    QString m_sample;
    QColor m_border;
    QLabel *m_header;
    QLabel *m_sampleLabel = nullptr;
    QComboBox *m_dropDown;
};
