#include "features/products/product_barcode_section.h"

#include "ui/widgets/label_factory.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/app_text_field.h"
#include "platform/ui/code128_view.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

const QString valueRequired = QStringLiteral("Enter a value, or pick a different option");
const QString pickRequired = QStringLiteral("Pick a barcode, or a different option");

} // namespace

QString barcodeModeName(ProductBarcodeMode mode)
{
    switch (mode) {
    case ProductBarcodeMode::Generate:
        return QStringLiteral("generate");
    case ProductBarcodeMode::NewValue:
        return QStringLiteral("newValue");
    case ProductBarcodeMode::PickExisting:
        return QStringLiteral("pickExisting");
    case ProductBarcodeMode::None:
        break;
    }
    return QStringLiteral("none");
}

ProductBarcodeMode barcodeModeFromWire(const std::optional<QString> &name)
{
    if (name == QStringLiteral("generate"))
        return ProductBarcodeMode::Generate;
    if (name == QStringLiteral("newValue"))
        return ProductBarcodeMode::NewValue;
    if (name == QStringLiteral("pickExisting"))
        return ProductBarcodeMode::PickExisting;
    return ProductBarcodeMode::None;
}

ProductBarcodeSection::ProductBarcodeSection(const AppTheme &theme, std::optional<ProductBarcode> attached,
                                             ProductBarcodeMode mode, QList<BarcodeEntry> freeBarcodes,
                                             bool freeBarcodesFailed, QWidget *parent)
    : QWidget(parent)
    , m_attached(std::move(attached))
    , m_mode(mode)
    , m_free(std::move(freeBarcodes))
    , m_attachedRow(new QWidget(this))
    , m_bars(new Code128View(m_attachedRow))
    , m_attachedValue(createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .wordWrap = false}, m_attachedRow))
    , m_choice(new QWidget(this))
    , m_modeBox(new QComboBox(m_choice))
    , m_loadError(createLabel(QStringLiteral("Could not load the free barcodes."), theme,
                              {.role = AppTheme::BodySmall, .color = TextColor::Error}, m_choice))
    , m_value(new AppTextField(theme, QStringLiteral("Barcode value"), m_choice))
    , m_existing(new QWidget(m_choice))
    , m_existingBox(new QComboBox(m_existing))
    , m_existingError(createLabel(QString(), theme, {.role = AppTheme::BodySmall, .color = TextColor::Error}, m_existing))
{
    setObjectName(QStringLiteral("barcodeSection"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *row = new QHBoxLayout(m_attachedRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_bars->setObjectName(QStringLiteral("attachedBars"));
    m_bars->setFixedSize(100, 48);
    m_bars->setErrorColor(theme.colors().error);
    m_attachedValue->setObjectName(QStringLiteral("attachedValue"));
    m_attachedValue->setMinimumWidth(0);
    auto *disconnect = new QPushButton(QStringLiteral("Disconnect"), m_attachedRow);
    disconnect->setObjectName(QStringLiteral("disconnectBarcode"));
    disconnect->setProperty("variant", QStringLiteral("text"));
    row->addWidget(m_bars);
    row->addWidget(m_attachedValue, 1);
    row->addWidget(disconnect);
    layout->addWidget(m_attachedRow);
    if (m_attached) {
        m_bars->setValue(m_attached->value);
        m_attachedValue->setText(m_attached->value);
    }
    connect(disconnect, &QPushButton::clicked, this, [this] {
        m_attached.reset();
        m_disconnectRequested = true;
        refresh();
    });

    auto *choice = new QVBoxLayout(m_choice);
    choice->setContentsMargins(0, 0, 0, 0);
    choice->setSpacing(8);
    choice->addWidget(createLabel(QStringLiteral("Barcode"), theme, {.role = AppTheme::LabelMedium}, m_choice));
    m_modeBox->setObjectName(QStringLiteral("barcodeMode"));
    m_modeBox->setAccessibleName(QStringLiteral("Barcode"));
    m_modeBox->addItem(QStringLiteral("No barcode"), int(ProductBarcodeMode::None));
    m_modeBox->addItem(QStringLiteral("Generate automatically"), int(ProductBarcodeMode::Generate));
    m_modeBox->addItem(QStringLiteral("Type or scan a value"), int(ProductBarcodeMode::NewValue));
    // "none available" only when the list really came back empty: a failed load says so below.
    const bool noneFree = m_free.isEmpty();
    m_modeBox->addItem(noneFree && !freeBarcodesFailed ? QStringLiteral("Pick an existing barcode (none available)")
                                                       : QStringLiteral("Pick an existing barcode"),
                       int(ProductBarcodeMode::PickExisting));
    if (noneFree) {
        if (auto *items = qobject_cast<QStandardItemModel *>(m_modeBox->model()))
            items->item(3)->setEnabled(false);
    }
    choice->addWidget(m_modeBox);
    m_loadError->setObjectName(QStringLiteral("freeBarcodesError"));
    m_loadError->setVisible(freeBarcodesFailed);
    choice->addWidget(m_loadError);

    m_value->setObjectName(QStringLiteral("barcodeValue"));
    m_value->lineEdit()->setObjectName(QStringLiteral("barcodeValue"));
    m_value->setHint(QStringLiteral("Type it, or scan the product's existing barcode"));
    choice->addWidget(m_value);

    auto *existing = new QVBoxLayout(m_existing);
    existing->setContentsMargins(0, 0, 0, 0);
    existing->setSpacing(4);
    existing->addWidget(createLabel(QStringLiteral("Existing barcode"), theme, {.role = AppTheme::LabelMedium}, m_existing));
    m_existingBox->setObjectName(QStringLiteral("existingBarcode"));
    m_existingBox->setAccessibleName(QStringLiteral("Existing barcode"));
    for (const BarcodeEntry &entry : m_free)
        m_existingBox->addItem(entry.value, entry.id);
    m_existingBox->setCurrentIndex(-1);
    existing->addWidget(m_existingBox);
    m_existingError->setObjectName(QStringLiteral("existingBarcodeError"));
    m_existingError->hide();
    existing->addWidget(m_existingError);
    choice->addWidget(m_existing);
    layout->addWidget(m_choice);

    connect(m_modeBox, &QComboBox::activated, this, [this](int index) {
        m_mode = ProductBarcodeMode(m_modeBox->itemData(index).toInt());
        refresh();
        Q_EMIT modeChosen(m_mode);
    });
    connect(m_existingBox, &QComboBox::activated, this, [this] { m_existingError->hide(); });
    refresh();
}

std::optional<QString> ProductBarcodeSection::pickedId() const
{
    if (m_existingBox->currentIndex() < 0)
        return std::nullopt;
    return m_existingBox->currentData().toString();
}

QString ProductBarcodeSection::newValue() const
{
    return m_value->text().trimmed();
}

bool ProductBarcodeSection::validate()
{
    if (m_attached)
        return true;
    bool valid = true;
    m_value->setErrorText(QString());
    m_existingError->hide();
    if (m_mode == ProductBarcodeMode::NewValue && newValue().isEmpty()) {
        m_value->setErrorText(valueRequired);
        valid = false;
    }
    if (m_mode == ProductBarcodeMode::PickExisting && !pickedId()) {
        m_existingError->setText(pickRequired);
        m_existingError->show();
        valid = false;
    }
    return valid;
}

void ProductBarcodeSection::refresh()
{
    m_attachedRow->setVisible(m_attached.has_value());
    m_choice->setVisible(!m_attached);
    const int index = m_modeBox->findData(int(m_mode));
    if (m_modeBox->currentIndex() != index)
        m_modeBox->setCurrentIndex(index);
    m_value->setVisible(m_mode == ProductBarcodeMode::NewValue);
    m_existing->setVisible(m_mode == ProductBarcodeMode::PickExisting);
}

#include "moc_product_barcode_section.cpp"
