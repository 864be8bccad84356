#pragma once

#include "core/api/idempotency_key.h"
#include "core/import/import_models.h"
#include "core/import/import_repository.h"
#include "ui/theme/app_theme.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <optional>
#include <utility>

class AuthController;
class BusyButton;
class CircularProgressIndicator;
class ColumnMappingRow;
class FileDialogs;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class SpokenStatus;
class StoreSession;

// The bulk import sheet for one kind of record, in three steps: pick a file (which the back-end
// previews), match the file's columns to the record's fields, and read the back-end's report.
// While a request runs, the buttons are disabled and the sheet cannot be dismissed. Each step
// takes the keyboard as it shows: the columns' step on its first choice, heard with what was
// found; the report on its summary, each failed row a Tab stop after it.
class ImportWizardSheet : public QWidget {
    Q_OBJECT
public:
    enum class Step { pickFile, mapFields, result };

    ImportWizardSheet(const StoreSession &session, QString entity, QString label, const AppTheme &theme,
                      QWidget *parent = nullptr);

    Step step() const { return m_step; }
    bool isBusy() const { return m_busy; }

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

Q_SIGNALS:
    // The import ran; the report is what the sheet completes with from now on.
    void imported(const ImportResult &result);

private:
    using ColumnChoice = std::pair<qint64, std::optional<QString>>;

    QWidget *buildPickPage();
    QWidget *buildMapPage();
    QWidget *buildResultPage();

    void chooseFile();
    void confirmImport();
    QCoro::Task<> pickAndPreview();
    QCoro::Task<> runImport(ImportMapping mapping);

    void setChoice(qint64 column, std::optional<QString> key);
    std::optional<QString> choiceFor(qint64 column) const;
    void showPreview();
    void showResult();
    void refresh();
    int footerHeight() const;
    // The scrolling steps above, the step's buttons at the foot.
    void placeParts();

    const QString m_entity;
    const QString m_label;
    const AppTheme m_theme;
    FileDialogs &m_files;
    AuthController &m_auth;
    const ImportRepository m_repository;

    Step m_step = Step::pickFile;
    bool m_busy = false;
    std::optional<QString> m_error;
    QByteArray m_fileBytes;
    QString m_fileName;
    IdempotencyKey m_importKey; // the file's: every try of importing it is one import
    std::optional<ImportPreviewResult> m_preview;
    // In the order each column was first set: the suggestion's order, then the user's.
    QList<ColumnChoice> m_mapping;
    std::optional<ImportResult> m_result;

    QScrollArea *m_scroll;
    QWidget *m_content;
    QWidget *m_footer;
    QList<QWidget *> m_footerRows; // by Step
    QList<QWidget *> m_pages; // by Step
    QPushButton *m_chooseFile;
    CircularProgressIndicator *m_pickSpinner;
    QLabel *m_pickError;
    SpokenStatus *m_mapSummary;
    QVBoxLayout *m_rowsLayout;
    QList<ColumnMappingRow *> m_rows;
    QLabel *m_mapError;
    QPushButton *m_back;
    BusyButton *m_import;
    QLabel *m_resultSummary;
    QLabel *m_errorsHeading;
    QVBoxLayout *m_errorLines;
    QPushButton *m_done;
};

// Opens the bulk import sheet over the caller's screen for one kind of record ("products",
// labelled "Products"). Completes with the back-end's report once an import has run, however the
// sheet is then closed; with none when it is closed before.
QCoro::Task<std::optional<ImportResult>> showImportWizardSheet(const QWidget *context, const StoreSession &session,
                                                              QString entityKey, QString label);
