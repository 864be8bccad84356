#include "features/import/import_wizard_sheet.h"

#include "core/auth/auth_controller.h"
#include "core/common/user_error_text.h"
#include "core/session/store_session.h"
#include "ui/widgets/label_factory.h"
#include "ui/layout/circular_progress_indicator.h"
#include "ui/theme/app_icons.h"
#include "ui/widgets/busy_button.h"
#include "ui/widgets/spoken_status.h"
#include "ui/widgets/tab_order.h"
#include "features/import/column_mapping_row.h"
#include "platform/files/file_dialogs.h"
#include "platform/ui/navigator.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

namespace {

constexpr double maxHeightFraction = 0.85;
constexpr int sheetPadding = 24;
constexpr int footerGap = 16;
constexpr int rowGap = 8;

const QString unreadableFile = QStringLiteral("Could not read the selected file.");
const QString previewFailed = QStringLiteral("Could not read that file.");
const QString importFailed = QStringLiteral("Import failed.");

QLabel *title(const QString &text, const AppTheme &theme, QWidget *parent)
{
    return createLabel(text, theme, {.role = AppTheme::TitleLarge}, parent);
}

QLabel *errorLabel(const QString &name, const AppTheme &theme, QWidget *parent)
{
    QLabel *label = createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .color = TextColor::Error}, parent);
    label->setObjectName(name);
    label->hide();
    return label;
}

} // namespace

ImportWizardSheet::ImportWizardSheet(const StoreSession &session, QString entity, QString label,
                                     const AppTheme &theme, QWidget *parent)
    : QWidget(parent)
    , m_entity(std::move(entity))
    , m_label(std::move(label))
    , m_theme(theme)
    , m_files(session.fileDialogs())
    , m_auth(session.auth())
    , m_repository(session.repository<ImportRepository>())
{
    setObjectName(QStringLiteral("importWizardSheet"));
    // No layout of its own: the route then asks the sheet, not its scroll area, how tall it wants
    // to be.
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget(m_scroll);
    m_scroll->setWidget(m_content);
    // The sheet's surface shows through.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);

    // The current step's buttons, under the area that scrolls.
    m_footer = new QWidget(this);
    m_footer->setObjectName(QStringLiteral("importFooter"));
    auto *footerRows = new QVBoxLayout(m_footer);
    footerRows->setContentsMargins(sheetPadding, footerGap, sheetPadding, sheetPadding);
    for (int step = 0; step < 3; ++step) {
        auto *row = new QWidget(m_footer);
        footerRows->addWidget(row);
        m_footerRows.append(row);
    }

    // Only the current step's page is shown, so the sheet is as tall as that step.
    auto *pages = new QVBoxLayout(m_content);
    pages->setContentsMargins(sheetPadding, sheetPadding, sheetPadding, 0);
    m_pages = {buildPickPage(), buildMapPage(), buildResultPage()};
    for (QWidget *page : std::as_const(m_pages))
        pages->addWidget(page);
    pages->addStretch(1);
    refresh();
}

QWidget *ImportWizardSheet::buildPickPage()
{
    auto *page = new QWidget(m_content);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title(QStringLiteral("Import ") + m_label, m_theme, page));
    layout->addSpacing(8);
    QLabel *intro = createLabel(QStringLiteral("Upload a CSV or Excel file to add or update many ") + m_label.toLower()
                                    + QStringLiteral(" at once. You'll match its columns to the right fields on the "
                                                     "next step -- the file doesn't need to use these exact column "
                                                     "names."),
                                m_theme, {.role = AppTheme::BodyMedium}, page);
    intro->setObjectName(QStringLiteral("importIntro"));
    layout->addWidget(intro);
    layout->addSpacing(24);

    m_chooseFile = new QPushButton(QStringLiteral("Choose file (.csv or .xlsx)"), page);
    m_chooseFile->setObjectName(QStringLiteral("chooseFileButton"));
    m_chooseFile->setIcon(AppIcons::icon(QStringLiteral("upload_file"), m_theme.colors().onPrimary));
    connect(m_chooseFile, &QPushButton::clicked, this, &ImportWizardSheet::chooseFile);
    layout->addWidget(m_chooseFile, 0, Qt::AlignLeft);

    m_pickSpinner = new CircularProgressIndicator(m_theme.colors().primary, page);
    m_pickSpinner->setObjectName(QStringLiteral("pickSpinner"));
    layout->addSpacing(16);
    layout->addWidget(m_pickSpinner, 0, Qt::AlignHCenter);

    m_pickError = errorLabel(QStringLiteral("pickError"), m_theme, page);
    layout->addSpacing(12);
    layout->addWidget(m_pickError);
    layout->addStretch(1);
    return page;
}

QWidget *ImportWizardSheet::buildMapPage()
{
    auto *page = new QWidget(m_content);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title(QStringLiteral("Match columns"), m_theme, page));
    layout->addSpacing(8);
    // Heard as the step shows, before its first column's choice, which takes the focus.
    m_mapSummary = new SpokenStatus(m_theme, {.role = AppTheme::BodyMedium}, page);
    m_mapSummary->setObjectName(QStringLiteral("mapSummary"));
    layout->addWidget(m_mapSummary);
    layout->addSpacing(16);

    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(rowGap);
    layout->addLayout(m_rowsLayout);

    m_mapError = errorLabel(QStringLiteral("mapError"), m_theme, page);
    layout->addSpacing(12);
    layout->addWidget(m_mapError);
    layout->addStretch(1);

    // The buttons stay at the sheet's foot while a long list of columns scrolls.
    QWidget *footer = m_footerRows[qsizetype(Step::mapFields)];
    auto *buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_back = new QPushButton(QStringLiteral("Back"), footer);
    m_back->setObjectName(QStringLiteral("backButton"));
    m_back->setProperty("variant", QStringLiteral("text"));
    connect(m_back, &QPushButton::clicked, this, [this] {
        if (m_busy)
            return;
        m_step = Step::pickFile;
        refresh();
    });
    m_import = new BusyButton(QStringLiteral("Import"), m_theme.colors().onPrimary, footer);
    m_import->setObjectName(QStringLiteral("importButton"));
    connect(m_import, &QPushButton::clicked, this, &ImportWizardSheet::confirmImport);
    buttons->addWidget(m_back);
    buttons->addStretch(1);
    buttons->addWidget(m_import);
    return page;
}

QWidget *ImportWizardSheet::buildResultPage()
{
    auto *page = new QWidget(m_content);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title(QStringLiteral("Import complete"), m_theme, page));
    layout->addSpacing(8);
    // The focus comes here as the report shows, so it is heard; each failed row's reason after it
    // is a stop of its own.
    m_resultSummary = createLabel(QString(), m_theme, {.role = AppTheme::BodyMedium, .tabStop = true}, page);
    m_resultSummary->setObjectName(QStringLiteral("resultSummary"));
    layout->addWidget(m_resultSummary);

    m_errorsHeading = createLabel(QStringLiteral("What went wrong"), m_theme, {.role = AppTheme::TitleSmall}, page);
    m_errorsHeading->setObjectName(QStringLiteral("errorsHeading"));
    layout->addSpacing(16);
    layout->addWidget(m_errorsHeading);
    layout->addSpacing(4);
    m_errorLines = new QVBoxLayout;
    m_errorLines->setContentsMargins(0, 0, 0, 0);
    m_errorLines->setSpacing(0);
    layout->addLayout(m_errorLines);
    layout->addStretch(1);

    QWidget *footer = m_footerRows[qsizetype(Step::result)];
    auto *buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_done = new QPushButton(QStringLiteral("Done"), footer);
    m_done->setObjectName(QStringLiteral("doneButton"));
    connect(m_done, &QPushButton::clicked, this, [this] { Navigator::popRoute(this); });
    buttons->addStretch(1);
    buttons->addWidget(m_done);
    return page;
}

void ImportWizardSheet::chooseFile()
{
    if (m_busy)
        return;
    (void)pickAndPreview();
}

QCoro::Task<> ImportWizardSheet::pickAndPreview()
{
    QPointer<ImportWizardSheet> guard(this);
    std::optional<OpenedFile> file;
    try {
        file = m_files.openFile(this, {QStringLiteral("csv"), QStringLiteral("xlsx"), QStringLiteral("xls")});
    } catch (...) {
        if (guard) {
            m_error = unreadableFile;
            refresh();
        }
        co_return;
    }
    // The dialog runs an event loop of its own, in which the sheet may have been closed (a closed
    // route is hidden at once and deleted later).
    if (!guard || !isVisible() || !file)
        co_return;

    m_busy = true;
    m_error.reset();
    refresh();
    std::exception_ptr failure;
    try {
        AuthController &auth = m_auth;
        const ImportRepository repository = m_repository;
        const QString entity = m_entity;
        const QByteArray bytes = file->content;
        const QString name = file->name;
        const auto upload = [repository, entity, bytes, name](QString token) {
            return repository.preview(std::move(token), entity, bytes, name);
        };
        ImportPreviewResult preview = co_await auth.authorizedRequest(upload);
        if (!guard)
            co_return;
        m_fileBytes = file->content;
        m_fileName = file->name;
        // Another file is another import.
        m_importKey.settle();
        m_preview = std::move(preview);
        showPreview();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    if (failure)
        m_error = userErrorText(failure, previewFailed);
    m_busy = false;
    refresh();
    // The button the file was chosen with was put out of use while the file was read: the keyboard
    // goes on where the sheet now is, the step heard first.
    if (m_step == Step::mapFields && !failure) {
        m_mapSummary->say(m_mapSummary->text(), QStringLiteral("Match columns, ") + QString::number(m_preview->totalRows)
                                                    + QStringLiteral(" row(s) found in ") + m_fileName);
        if (!m_rows.isEmpty())
            m_rows.first()->dropDown()->setFocus(Qt::OtherFocusReason);
    } else {
        m_chooseFile->setFocus(Qt::OtherFocusReason);
    }
}

void ImportWizardSheet::showPreview()
{
    // The suggestion is copied only where it names a column of the file and a field there is:
    // anything else would be sent without any row showing it.
    m_mapping.clear();
    QSet<QString> keys;
    for (const ImportFieldDef &field : std::as_const(m_preview->fields))
        keys.insert(field.key);
    for (const auto &[column, key] : std::as_const(m_preview->suggestedMapping)) {
        if (column >= 0 && column < m_preview->headers.size() && keys.contains(key) && !choiceFor(column))
            setChoice(column, key);
    }

    qDeleteAll(m_rows);
    m_rows.clear();
    const QStringList firstRow = m_preview->sampleRows.value(0);
    for (qsizetype i = 0; i < m_preview->headers.size(); ++i) {
        const qint64 column = i;
        const auto onChoice = [this, column](std::optional<QString> key) {
            setChoice(column, std::move(key));
            refresh();
        };
        auto *row = new ColumnMappingRow(m_preview->headers[i], firstRow.value(i), m_preview->fields, onChoice,
                                         m_theme, m_mapSummary->parentWidget());
        m_rowsLayout->addWidget(row);
        m_rows.append(row);
        // Made after the buttons at the foot, they still come before them, as on the screen.
        placeBeforeInTabOrder(row, m_back);
    }
    const QString found = QString::number(m_preview->totalRows) + QStringLiteral(" row(s) found in ") + m_fileName;
    m_mapSummary->showQuietly(found + QStringLiteral(". For each column, pick which field it should fill in -- or "
                                                     "leave it as \"Don't import\" to skip it."));
    m_step = Step::mapFields;
}

void ImportWizardSheet::setChoice(qint64 column, std::optional<QString> key)
{
    for (ColumnChoice &entry : m_mapping) {
        if (entry.first == column) {
            entry.second = std::move(key);
            return;
        }
    }
    m_mapping.append({column, std::move(key)});
}

std::optional<QString> ImportWizardSheet::choiceFor(qint64 column) const
{
    for (const ColumnChoice &entry : m_mapping) {
        if (entry.first == column)
            return entry.second;
    }
    return std::nullopt;
}

void ImportWizardSheet::confirmImport()
{
    if (m_busy || !m_preview)
        return;
    QSet<QString> chosen;
    for (const ColumnChoice &entry : std::as_const(m_mapping)) {
        if (entry.second)
            chosen.insert(*entry.second);
    }
    QStringList missing;
    for (const ImportFieldDef &field : std::as_const(m_preview->fields)) {
        if (field.required && !chosen.contains(field.key))
            missing.append(field.label);
    }
    if (!missing.isEmpty()) {
        m_error = QStringLiteral("Map a column to: ") + missing.join(QStringLiteral(", ")) + QLatin1Char('.');
        refresh();
        return;
    }
    ImportMapping mapping;
    for (const ColumnChoice &entry : std::as_const(m_mapping)) {
        if (entry.second)
            mapping.append({entry.first, *entry.second});
    }
    (void)runImport(std::move(mapping));
}

QCoro::Task<> ImportWizardSheet::runImport(ImportMapping mapping)
{
    QPointer<ImportWizardSheet> guard(this);
    m_busy = true;
    m_error.reset();
    refresh();
    std::exception_ptr failure;
    try {
        AuthController &auth = m_auth;
        const ImportRepository repository = m_repository;
        const QString entity = m_entity;
        const QByteArray bytes = m_fileBytes;
        const QString name = m_fileName;
        const QString key = m_importKey.forAttempt();
        const auto upload = [repository, entity, bytes, name, mapping, key](QString token) {
            return repository.apply(std::move(token), entity, bytes, name, mapping, key);
        };
        ImportResult result = co_await auth.authorizedRequest(upload);
        if (!guard)
            co_return;
        m_importKey.settle();
        m_result = std::move(result);
        showResult();
        Q_EMIT imported(*m_result);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    if (failure)
        m_error = userErrorText(failure, importFailed);
    m_busy = false;
    refresh();
    // The Import button has gone with its step: the report takes the focus and is heard.
    if (m_step == Step::result)
        m_resultSummary->setFocus(Qt::OtherFocusReason);
}

void ImportWizardSheet::showResult()
{
    const ImportResult &r = *m_result;
    m_resultSummary->setText(QStringLiteral("%1 created, %2 updated, %3 failed out of %4 row(s).")
                                 .arg(r.created)
                                 .arg(r.updated)
                                 .arg(r.failed)
                                 .arg(r.totalRows));
    m_resultSummary->setAccessibleName(QStringLiteral("Import complete: ") + m_resultSummary->text());
    m_errorsHeading->setVisible(!r.errors.isEmpty());
    QWidget *page = m_resultSummary->parentWidget();
    for (const ImportRowError &error : r.errors) {
        QLabel *line = createLabel(QStringLiteral("Row ") + QString::number(error.row) + QStringLiteral(": ")
                                       + error.message,
                                   m_theme, {.role = AppTheme::BodySmall, .color = TextColor::Error, .tabStop = true},
                                   page);
        line->setObjectName(QStringLiteral("rowError"));
        line->setContentsMargins(0, 2, 0, 2);
        m_errorLines->addWidget(line);
        placeBeforeInTabOrder(line, m_done);
    }
    m_step = Step::result;
}

void ImportWizardSheet::refresh()
{
    for (qsizetype i = 0; i < m_pages.size(); ++i) {
        m_pages[i]->setVisible(i == qsizetype(m_step));
        m_footerRows[i]->setVisible(i == qsizetype(m_step));
    }
    Navigator::setRouteDismissible(this, !m_busy);

    m_chooseFile->setEnabled(!m_busy);
    m_pickSpinner->setVisible(m_busy && m_step == Step::pickFile);
    m_back->setEnabled(!m_busy);
    m_import->setBusy(m_busy);

    const QString error = m_error.value_or(QString());
    for (QLabel *label : {m_pickError, m_mapError}) {
        label->setText(error);
        label->setVisible(m_error.has_value());
    }

    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const std::optional<QString> own = choiceFor(i);
        QSet<QString> taken;
        for (const ColumnChoice &entry : std::as_const(m_mapping)) {
            if (entry.second && entry.second != own)
                taken.insert(*entry.second);
        }
        m_rows[i]->setChoice(own, taken);
    }
    placeParts();
    updateGeometry();
}

int ImportWizardSheet::footerHeight() const
{
    return m_footer->sizeHint().height();
}

void ImportWizardSheet::placeParts()
{
    const int footer = qMin(footerHeight(), height());
    m_scroll->setGeometry(0, 0, width(), height() - footer);
    m_footer->setGeometry(0, height() - footer, width(), footer);
}

void ImportWizardSheet::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeParts();
}

bool ImportWizardSheet::hasHeightForWidth() const
{
    return true;
}

int ImportWizardSheet::heightForWidth(int width) const
{
    // As tall as the step's content; the route caps it and the area scrolls the rest.
    const int height = m_content->heightForWidth(width);
    return (height >= 0 ? height : m_content->sizeHint().height()) + footerHeight();
}

QSize ImportWizardSheet::sizeHint() const
{
    return m_content->sizeHint() + QSize(0, footerHeight());
}

QCoro::Task<std::optional<ImportResult>> showImportWizardSheet(const QWidget *context, const StoreSession &session,
                                                              QString entityKey, QString label)
{
    auto outcome = std::make_shared<std::optional<ImportResult>>();
    auto *sheet = new ImportWizardSheet(session, std::move(entityKey), std::move(label), AppTheme::current());
    QObject::connect(sheet, &ImportWizardSheet::imported, sheet,
                     [outcome](const ImportResult &result) { *outcome = result; });
    BottomSheetOptions options;
    options.maxFraction = maxHeightFraction;
    co_await showAppBottomSheet(context, sheet, options);
    co_return *outcome;
}

#include "moc_import_wizard_sheet.cpp"
