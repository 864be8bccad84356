#pragma once

#include "core/common/request_generation.h"
#include "core/products/product_repository.h"

#include <QList>
#include <QSet>
#include <QWidget>

#include <optional>

class AppTheme;
class CircularProgressIndicator;
class FlowLayout;
class QLabel;
class QPushButton;
class RemovableChip;
class StoreSession;
class WidgetRowKeys;

// The "Units" card: the units products are counted in, as chips, with "Add unit" and a delete mark
// on each for a member who manages the settings. Loads when built and after every change made here.
class UnitsSection : public QWidget {
    Q_OBJECT
public:
    UnitsSection(const AppTheme &theme, const StoreSession &session, QWidget *parent = nullptr);

    const QList<ProductUnit> &units() const { return m_units; }
    bool isLoading() const { return m_loading; }

private:
    QCoro::Task<> load();
    QCoro::Task<> addUnit();
    QCoro::Task<> deleteUnit(ProductUnit unit);
    void refresh();
    void rebuildChips();
    bool canManage() const;

    const AppTheme &m_theme;
    const StoreSession &m_session;
    ProductRepository m_repository;

    RequestGeneration m_loads;
    bool m_loading = false;
    std::optional<QString> m_error;
    QList<ProductUnit> m_units;
    QSet<QString> m_deleting;

    CircularProgressIndicator *m_spinner;
    QLabel *m_errorText;
    QLabel *m_empty;
    QWidget *m_chipArea;
    FlowLayout *m_chips;
    QList<RemovableChip *> m_chipWidgets;
    WidgetRowKeys *m_chipKeys;
    QPushButton *m_add;
};
