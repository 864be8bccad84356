#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>

class BarcodeController;
class BarcodeListModel;
class BarcodeRowDelegate;
class BarcodeSelectionBar;
class CircularProgressIndicator;
class ListScreenHeader;
class QLabel;
class QListView;
class QPushButton;
class QStackedLayout;
class StoreSession;

// The barcodes section: every barcode of the store with its product, ticked ones downloadable as
// a label sheet (a PDF preview, or a PNG of the first sheet), and, with manage rights, creation.
// Each row's "Manage" opens the barcode's sheet.
class BarcodeSectionScreen : public QWidget {
    Q_OBJECT
public:
    enum class ExportFormat { Pdf, Png };

    // Labels that fit on a PNG without a warning. A sheet holds 21, but the warning is kept
    // from 13 on, as the shops know it.
    static constexpr int kPngWithoutWarning = 12;

    explicit BarcodeSectionScreen(const StoreSession &session, QWidget *parent = nullptr);
    ~BarcodeSectionScreen() override;

    // Null until the screen is first shown in its scopes.
    BarcodeController *controller() const { return m_controller.get(); }
    BarcodeListModel *model() const { return m_model; }
    QListView *listView() const { return m_list; }
    bool isBusy() const { return m_busy; }

    // Takes the ticked barcodes and starts a download; what the selection bar's buttons do.
    QCoro::Task<> download(ExportFormat format);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void start();
    void refresh();
    void openCreateDialog();
    void openDetail(int row);
    QCoro::Task<> runDownload(ExportFormat format);
    QCoro::Task<> openDetailSheet(int row);

    const StoreSession &m_session;
    std::unique_ptr<BarcodeController> m_controller;
    bool m_canManage = false;
    bool m_busy = false;

    QStackedLayout *m_stack;
    ListScreenHeader *m_header;
    QPushButton *m_create;
    QLabel *m_error;
    QStackedLayout *m_body;
    CircularProgressIndicator *m_loading;
    QLabel *m_empty;
    QListView *m_list;
    BarcodeListModel *m_model;
    BarcodeRowDelegate *m_delegate;
    BarcodeSelectionBar *m_selectionBar;
};
