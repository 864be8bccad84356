#pragma once

#include "core/invoice/invoice_models.h"
#include "core/invoice/invoice_repository.h"
#include "features/invoice/invoice_pages.h"

#include <QPointer>
#include <QWidget>

#include <optional>

#include <qcorotask.h>

class AuthController;
class FileDialogs;
class PdfPrintService;
class QStackedWidget;
class StoreSession;
class TitledPage;

// A pushed page that fetches one document's invoice payload once, renders it as a PDF and shows
// it with Print and Share. The title is "Invoice" until the document's number is known.
class InvoicePreviewScreen : public QWidget {
    Q_OBJECT
public:
    InvoicePreviewScreen(const StoreSession &session, InvoicePreviewRequest request, QWidget *parent = nullptr);

    bool isLoading() const { return m_loading; }
    std::optional<QString> errorText() const { return m_error; }
    const std::optional<InvoiceView> &invoice() const { return m_invoice; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> load();
    void refresh();

    InvoicePreviewRequest m_request;
    AuthController &m_auth;
    InvoiceRepository m_repository;
    PdfPrintService &m_printService;
    FileDialogs &m_fileDialogs;
    bool m_loadStarted = false;
    bool m_loading = false;
    std::optional<QString> m_error;
    std::optional<InvoiceView> m_invoice;

    TitledPage *m_page = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_spinnerPage = nullptr;
    QWidget *m_errorPage = nullptr;
    QWidget *m_emptyPage = nullptr;
    QPointer<QWidget> m_preview;
};
