#include "features/settings/restore_confirm_dialog.h"

#include "core/common/date_text.h"
#include "platform/ui/navigator.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/app_text_field.h"
#include "ui/widgets/label_factory.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int restoreDialogWidth = 440;

} // namespace

RestoreConfirmDialog::RestoreConfirmDialog(const AppTheme &theme, const QString &storeName, const QDateTime &takenAt,
                                           QWidget *parent)
    : QWidget(parent)
    , m_field(new AppTextField(theme, QString(), this))
{
    setObjectName(QStringLiteral("restoreConfirmDialog"));
    setFixedWidth(restoreDialogWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(0);
    layout->addWidget(createLabel(QStringLiteral("Restore backup?"), theme, {.role = AppTheme::HeadlineSmall}, this));
    layout->addSpacing(16);
    // The store it is about, so a restore never lands in the wrong shop.
    QLabel *store = createLabel(QStringLiteral("Store: ") + storeName, theme, {.role = AppTheme::TitleMedium}, this);
    store->setObjectName(QStringLiteral("restoreStoreName"));
    layout->addWidget(store);
    layout->addSpacing(4);
    // What the store goes back to: everything after this moment is lost.
    if (takenAt.isValid()) {
        QLabel *taken = createLabel(QStringLiteral("Backup taken: ") + istDateTimeText(takenAt), theme,
                                    {.role = AppTheme::TitleMedium}, this);
        taken->setObjectName(QStringLiteral("restoreTakenAt"));
        layout->addWidget(taken);
    }
    layout->addSpacing(8);
    layout->addWidget(createLabel(
        QStringLiteral("This replaces ALL of this store's current data -- products, customers, bills, purchases, "
                       "everything -- with what's in the backup file. Anything created or changed since that backup "
                       "was made will be lost. This cannot be undone."),
        theme, {.role = AppTheme::BodyMedium}, this));
    layout->addSpacing(16);
    layout->addWidget(createLabel(QStringLiteral("Type RESTORE to confirm."), theme, {.role = AppTheme::BodySmall}, this));
    layout->addSpacing(8);
    m_field->lineEdit()->setObjectName(QStringLiteral("restoreConfirmField"));
    m_field->lineEdit()->setAccessibleName(QStringLiteral("Type RESTORE to confirm."));
    layout->addWidget(m_field);
    layout->addSpacing(16);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setProperty("variant", QStringLiteral("text"));
    cancel->setObjectName(QStringLiteral("restoreCancelButton"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, [this] { Navigator::popRoute(this, QVariant(false)); });
    m_restore = new QPushButton(QStringLiteral("Restore"), this);
    m_restore->setObjectName(QStringLiteral("restoreConfirmButton"));
    m_restore->setProperty("variant", QStringLiteral("danger"));
    m_restore->setAutoDefault(false);
    m_restore->setEnabled(false);
    connect(m_restore, &QPushButton::clicked, this, [this] { Navigator::popRoute(this, QVariant(true)); });
    connect(m_field->lineEdit(), &QLineEdit::textChanged, this,
            [this](const QString &typed) { m_restore->setEnabled(isConfirmation(typed)); });
    buttons->addWidget(cancel);
    buttons->addWidget(m_restore);
    layout->addLayout(buttons);
}

bool RestoreConfirmDialog::isConfirmation(const QString &typed)
{
    return typed.trimmed().toUpper() == QStringLiteral("RESTORE");
}

QCoro::Task<bool> confirmRestore(const QWidget *context, QString storeName, QDateTime takenAt)
{
    auto *dialog = new RestoreConfirmDialog(AppTheme::current(), storeName, takenAt);
    const Navigator::Result answer = co_await showAppDialog(context, dialog);
    co_return answer && answer->toBool();
}

#include "moc_restore_confirm_dialog.cpp"
