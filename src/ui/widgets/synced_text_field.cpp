#include "ui/widgets/synced_text_field.h"

#include "core/common/number_format.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/row_names.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int kSyncedLabelGap = 4;
constexpr int kDenseLabelGap = 2;

} // namespace

SyncedTextField::SyncedTextField(const AppTheme &theme, const QString &label, const QString &value, QWidget *parent)
    : QWidget(parent)
    , m_labelFont(theme.ambientFont(AppTheme::LabelMedium))
    , m_denseLabelFont(theme.ambientFont(AppTheme::LabelSmall))
    , m_labelText(label)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kSyncedLabelGap);

    m_label = new QLabel(label, this);
    m_label->setTextFormat(Qt::PlainText);
    theme.applyAmbientTextRole(m_label, AppTheme::LabelMedium);
    layout->addWidget(m_label);

    m_edit = new QLineEdit(value, this);
    m_edit->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    m_edit->setCursorPosition(int(value.size()));
    layout->addWidget(m_edit);
    m_label->setBuddy(m_edit);
    setFocusProxy(m_edit);
    // Takes the focus as its line edit does, so that the Tab order moves the field with it.
    setFocusPolicy(m_edit->focusPolicy());

    connect(m_edit, &QLineEdit::textEdited, this, &SyncedTextField::textEdited);
}

QString SyncedTextField::text() const
{
    return m_edit->text();
}

void SyncedTextField::setValue(const QString &value)
{
    if (m_edit->hasFocus() || representsSameValue(value, m_edit->text()))
        return;
    // setText leaves the caret at the end and nothing selected.
    m_edit->setText(value);
}

void SyncedTextField::replaceValue(const QString &value)
{
    if (m_edit->text() != value)
        m_edit->setText(value);
}

bool SyncedTextField::representsSameValue(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    const std::optional<double> x = parseDecimal(a);
    const std::optional<double> y = parseDecimal(b);
    return x && y && *x == *y;
}

void SyncedTextField::setKeyboard(Keyboard keyboard)
{
    m_keyboard = keyboard;
    applyHints();
}

void SyncedTextField::setCapitalization(Capitalization capitalization)
{
    m_capitalization = capitalization;
    applyHints();
}

void SyncedTextField::applyHints()
{
    Qt::InputMethodHints hints = Qt::ImhNone;
    if (m_keyboard == Keyboard::Decimal)
        hints |= Qt::ImhFormattedNumbersOnly;
    else if (m_keyboard == Keyboard::Phone)
        hints |= Qt::ImhDialableCharactersOnly;
    if (m_capitalization == Capitalization::Characters)
        hints |= Qt::ImhPreferUppercase;
    m_edit->setInputMethodHints(hints);
}

void SyncedTextField::setRowName(const QString &row)
{
    const QString name = nameInRow(m_labelText, row);
    if (m_edit->accessibleName() == name)
        return;
    m_edit->setAccessibleName(name);
    setAccessibleName(name);
}

void SyncedTextField::setDense(bool dense)
{
    m_label->setFont(dense ? m_denseLabelFont : m_labelFont);
    static_cast<QVBoxLayout *>(layout())->setSpacing(dense ? kDenseLabelGap : kSyncedLabelGap);
    // Only the padding changes, by a rule of the application's sheet: a sheet of the field's own
    // would give each of a long cart's fields a style of its own to build and polish.
    m_edit->setProperty("dense", dense);
    if (m_edit->testAttribute(Qt::WA_WState_Polished)) {
        m_edit->style()->unpolish(m_edit);
        m_edit->style()->polish(m_edit);
    }
}

#include "moc_synced_text_field.cpp"
