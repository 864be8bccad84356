#pragma once

#include "platform/pdf/code128_symbol.h"

#include <QHash>
#include <QStyledItemDelegate>

#include <optional>

class AppTheme;

// Paints a barcode row from the model's roles: the checkbox, the value over the product's name
// (or "Not connected to a product"), small bars of the value (an error sign when Code 128 cannot
// carry it) and the "Manage" button. Values are encoded only when their row is painted, once each.
class BarcodeRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 64;
    static constexpr QSize kBarsSize{64, 36};
    static constexpr int kManageSize = 40;

    explicit BarcodeRowDelegate(const AppTheme &theme, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // Where the parts of a row stand within its rectangle.
    static QRect checkRect(const QRect &row);
    static QRect barsRect(const QRect &row);
    static QRect manageRect(const QRect &row);

    // How many values have been encoded so far.
    int encodedCount() const { return int(m_symbols.size()); }

Q_SIGNALS:
    void manageRequested(const QModelIndex &index);

private:
    const std::optional<Code128Symbol> &symbolFor(const QString &value) const;

    const AppTheme &m_theme;
    mutable QHash<QString, std::optional<Code128Symbol>> m_symbols;
};
