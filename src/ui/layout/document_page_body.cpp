#include "ui/layout/document_page_body.h"

#include "ui/widgets/label_factory.h"
#include "ui/layout/circular_progress_indicator.h"
#include "ui/theme/app_theme.h"

#include <QLabel>
#include <QVBoxLayout>

DocumentPageBody::DocumentPageBody(const QString &errorName, QWidget *parent)
    : QStackedWidget(parent)
{
    const AppTheme &theme = AppTheme::current();
    m_spinner = new QWidget(this);
    auto *spinner = new QVBoxLayout(m_spinner);
    spinner->addWidget(new CircularProgressIndicator(theme.colors().primary, m_spinner), 0, Qt::AlignCenter);
    m_error = createLabel(QString(), theme, {.role = AppTheme::BodyLarge, .color = TextColor::Error}, this);
    m_error->setObjectName(errorName);
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setContentsMargins(24, 24, 24, 24);
    m_blank = new QWidget(this);
    addWidget(m_spinner);
    addWidget(m_error);
    addWidget(m_blank);
    setCurrentWidget(m_blank);
}

void DocumentPageBody::showState(bool loading, const std::optional<QString> &error)
{
    if (m_view) {
        setCurrentWidget(m_view);
    } else if (loading) {
        setCurrentWidget(m_spinner);
    } else if (error) {
        m_error->setText(*error);
        setCurrentWidget(m_error);
    } else {
        setCurrentWidget(m_blank);
    }
}

void DocumentPageBody::setView(QWidget *view)
{
    if (m_view) {
        removeWidget(m_view);
        m_view->deleteLater();
    }
    m_view = view;
    addWidget(m_view);
    setCurrentWidget(m_view);
}

#include "moc_document_page_body.cpp"
