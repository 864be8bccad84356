#include "features/auth/login_screen.h"

#include "core/auth/auth_controller.h"
#include "ui/widgets/alert_label.h"
#include "ui/widgets/label_factory.h"
#include "ui/widgets/scrollable_page.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/app_text_field.h"
#include "ui/widgets/busy_button.h"
#include "ui/widgets/spoken_status.h"
#include "ui/widgets/text_wrap.h"
#include "ui/widgets/submit_guard.h"
#include "features/auth/connectivity_hint.h"
#include "features/auth/otp_code_input.h"
#include "platform/time/clock.h"
#include "platform/time/clock_timer.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int columnMaxWidth = 420;
constexpr int emailStep = 0;
const QColor providerBlue(0x1A, 0x73, 0xE8);
constexpr int featureTileSize = 40;

// The screen's own copy; texts that come from elsewhere are plain.
QLabel *label(const QString &text, const AppTheme &theme, AppTheme::TextRole role, QWidget *parent,
              TextColor color = TextColor::Role)
{
    return createLabel(text, theme, {.role = role, .color = color, .ownCopy = true}, parent);
}

// A raster picture, read as a picture: an icon would ask every image plug-in (SVG among them)
// what the file is.
QLabel *brandImage(QWidget *parent)
{
    const bool dense = parent->devicePixelRatioF() > 1;
    // Read as PNG and nothing else: a reader that may guess loads every image plug-in to ask it
    // first, even for a named format.
    QImageReader reader(dense ? QStringLiteral(":/images/brand@2x.png") : QStringLiteral(":/images/brand.png"),
                        "png");
    reader.setAutoDetectImageFormat(false);
    QPixmap picture = QPixmap::fromImage(reader.read());
    picture.setDevicePixelRatio(dense ? 2 : 1);
    auto *image = new QLabel(parent);
    image->setPixmap(picture);
    return image;
}

// A feature's icon on its tinted rounded tile, drawn once into the pixmap: no style sheet.
QPixmap featureTile(const QString &icon, const AppTheme &theme, qreal ratio)
{
    QPixmap tile(QSize(featureTileSize, featureTileSize) * ratio);
    tile.setDevicePixelRatio(ratio);
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(theme.colors().primaryLight);
    p.drawRoundedRect(QRectF(0, 0, featureTileSize, featureTileSize), 10, 10);
    constexpr int glyph = 22;
    const qreal inset = (featureTileSize - glyph) / 2.0;
    p.drawPixmap(QPointF(inset, inset), AppIcons::pixmap(icon, glyph, theme.colors().primary, AppIcons::Style::Rounded, ratio));
    return tile;
}

// The provider's mark: a white square with a "G".
QIcon providerMark()
{
    QPixmap mark(40, 40);
    mark.fill(Qt::transparent);
    QPainter p(&mark);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0, 0, 40, 40), 4, 4);
    QFont f(QStringLiteral("Inter"));
    f.setPixelSize(26);
    f.setWeight(QFont::Bold);
    p.setFont(f);
    p.setPen(providerBlue);
    p.drawText(QRectF(0, 0, 40, 40), Qt::AlignCenter, QStringLiteral("G"));
    return QIcon(mark);
}

QWidget *dividerWithOr(const AppTheme &theme, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 2; ++i) {
        // The theme draws a horizontal line in its divider colour.
        auto *line = new QFrame(row);
        line->setFrameShape(QFrame::HLine);
        layout->addWidget(line, 1);
        if (i == 0)
            layout->addWidget(label(QStringLiteral("or"), theme, AppTheme::LabelMedium, row));
    }
    return row;
}

} // namespace

LoginScreen::LoginScreen(AuthController &auth, SystemActions &system, Clock &clock, const AppTheme &theme,
                         BuildTexts texts, QWidget *parent)
    : QWidget(parent)
    , m_auth(auth)
    , m_system(system)
    , m_theme(theme)
    , m_texts(std::move(texts))
    , m_countdownTimer(clock.createTimer(this))
{
    connect(m_countdownTimer, &ClockTimer::timeout, this, &LoginScreen::tick);

    // Every part is made inside its parent: a part built apart and then placed is styled twice.
    QWidget *content = makeScrollablePage(this);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(24, 24, 24, 24);
    row->setSpacing(48);
    m_brandPanel = buildBrandPanel(content);
    row->addWidget(m_brandPanel, 1);

    auto *column = new QWidget(content);
    column->setMaximumWidth(columnMaxWidth);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->addStretch(1);
    m_steps = new QStackedWidget(column);
    m_steps->addWidget(buildEmailStep(m_steps));
    columnLayout->addWidget(m_steps);
    columnLayout->addStretch(1);
    columnLayout->addWidget(buildFooter(column));
    row->addWidget(column, 1, Qt::AlignHCenter);
    m_submit = new SubmitGuard(this, {m_sendCode, m_google});

    connect(&m_auth, &AuthController::changed, this, &LoginScreen::refresh);
    // The code step is built when it is first shown.
    if (m_auth.status() == AuthStatus::OtpSent)
        m_steps->setCurrentIndex(ensureCodeStep());
    refresh();
}

QWidget *LoginScreen::buildEmailStep(QWidget *parent)
{
    auto *step = new QWidget(parent);
    auto *layout = new QVBoxLayout(step);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(brandImage(step));
    layout->addSpacing(8);
    layout->addWidget(label(QStringLiteral("Let's setup your store"), m_theme, AppTheme::HeadlineMedium, step));
    layout->addWidget(label(QStringLiteral("We'll email you a one-time code — no password needed."), m_theme,
                            AppTheme::BodyMedium, step, TextColor::Muted));
    layout->addSpacing(8);

    m_email = new AppTextField(m_theme, QStringLiteral("Email address"), step);
    m_email->setObjectName(QStringLiteral("emailField"));
    m_email->setHint(m_texts.emailPlaceholder);
    m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    connect(m_email->lineEdit(), &QLineEdit::returnPressed, this, &LoginScreen::submitEmail);
    layout->addWidget(m_email);

    m_emailStepError = new AlertLabel(m_theme, AppTheme::BodyMedium, step);
    m_emailStepError->setObjectName(QStringLiteral("emailStepError"));
    layout->addWidget(m_emailStepError);
    m_emailStepHint = new ConnectivityHint(m_system, m_theme, step);
    m_emailStepHint->setObjectName(QStringLiteral("emailStepHint"));
    layout->addWidget(m_emailStepHint);

    m_sendCode = new BusyButton(QStringLiteral("Send code"), Qt::white, step);
    m_sendCode->setObjectName(QStringLiteral("sendCodeButton"));
    connect(m_sendCode, &QPushButton::clicked, this, &LoginScreen::submitEmail);
    layout->addWidget(m_sendCode);

    layout->addWidget(dividerWithOr(m_theme, step));

    m_google = new BusyButton(QStringLiteral("Continue with Google"), Qt::white, step);
    m_google->setObjectName(QStringLiteral("googleButton"));
    m_google->setIcon(providerMark());
    m_google->setIconSize(QSize(28, 28));
    m_google->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; }"
                                           "QPushButton:disabled { background: %2; }")
                                .arg(providerBlue.name(), QColor(providerBlue.red(), providerBlue.green(),
                                                                 providerBlue.blue(), 128).name(QColor::HexArgb)));
    connect(m_google, &QPushButton::clicked, this, [this] {
        (void)m_submit->run([this] { return m_auth.loginWithGoogle(); });
    });
    layout->addWidget(m_google);
    return step;
}

int LoginScreen::ensureCodeStep()
{
    if (!m_codeStep) {
        m_codeStep = buildCodeStep(m_steps);
        m_steps->addWidget(m_codeStep);
        m_submit->addButton(m_continue);
    }
    return m_steps->indexOf(m_codeStep);
}

QWidget *LoginScreen::buildCodeStep(QWidget *parent)
{
    auto *step = new QWidget(parent);
    auto *layout = new QVBoxLayout(step);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    m_back = new QToolButton(step);
    m_back->setObjectName(QStringLiteral("backButton"));
    m_back->setIcon(AppIcons::icon(QStringLiteral("arrow_back"), m_theme.colors().ink));
    m_back->setIconSize(QSize(AppTheme::kIconSize, AppTheme::kIconSize));
    m_back->setToolTip(QStringLiteral("Back"));
    connect(m_back, &QToolButton::clicked, this, &LoginScreen::goBack);
    layout->addWidget(m_back, 0, Qt::AlignLeft);

    layout->addWidget(label(QStringLiteral("Verify account with OTP"), m_theme, AppTheme::HeadlineMedium, step));
    // Holds the address as typed: plain text. Heard as each code is sent.
    m_sentTo = new SpokenStatus(m_theme, {.color = TextColor::Muted}, step);
    m_sentTo->setObjectName(QStringLiteral("sentToLabel"));
    layout->addWidget(m_sentTo);
    layout->addSpacing(8);

    m_codeInput = new OtpCodeInput(m_theme, step);
    connect(m_codeInput, &OtpCodeInput::codeChanged, this, [this](const QString &code) {
        m_code = code;
        refresh();
    });
    connect(m_codeInput, &OtpCodeInput::completed, this, &LoginScreen::submitCode);
    layout->addWidget(m_codeInput);

    m_codeStepError = new AlertLabel(m_theme, AppTheme::BodyMedium, step);
    m_codeStepError->setObjectName(QStringLiteral("codeStepError"));
    layout->addWidget(m_codeStepError);
    m_codeStepHint = new ConnectivityHint(m_system, m_theme, step);
    m_codeStepHint->setObjectName(QStringLiteral("codeStepHint"));
    layout->addWidget(m_codeStepHint);

    // After an error: "Resend code", disabled with its count-down while counting.
    m_resendWithError = new QWidget(step);
    auto *withError = new QHBoxLayout(m_resendWithError);
    withError->setContentsMargins(0, 0, 0, 0);
    m_resendCode = new QPushButton(m_resendWithError);
    m_resendCode->setObjectName(QStringLiteral("resendCodeButton"));
    m_resendCode->setProperty("variant", QStringLiteral("text"));
    connect(m_resendCode, &QPushButton::clicked, this, &LoginScreen::resend);
    withError->addWidget(m_resendCode);
    withError->addStretch(1);
    layout->addWidget(m_resendWithError);

    // Otherwise: "Didn't get a code?" and the request button, or its count-down as plain text.
    m_resendWithoutError = new QWidget(step);
    auto *withoutError = new QHBoxLayout(m_resendWithoutError);
    withoutError->setContentsMargins(0, 0, 0, 0);
    withoutError->addWidget(label(QStringLiteral("Didn't get a code?"), m_theme, AppTheme::BodyMedium, m_resendWithoutError));
    m_requestNewCode = new QPushButton(QStringLiteral("Request new code"), m_resendWithoutError);
    m_requestNewCode->setObjectName(QStringLiteral("requestNewCodeButton"));
    m_requestNewCode->setProperty("variant", QStringLiteral("text"));
    connect(m_requestNewCode, &QPushButton::clicked, this, &LoginScreen::resend);
    withoutError->addWidget(m_requestNewCode);
    m_requestNewCodeCountdown =
        createLabel(QString(), m_theme, {.color = TextColor::Muted, .wordWrap = false}, m_resendWithoutError);
    m_requestNewCodeCountdown->setObjectName(QStringLiteral("requestNewCodeCountdown"));
    withoutError->addWidget(m_requestNewCodeCountdown);
    withoutError->addStretch(1);
    layout->addWidget(m_resendWithoutError);

    m_continue = new BusyButton(QStringLiteral("Continue"), Qt::white, step);
    m_continue->setObjectName(QStringLiteral("continueButton"));
    connect(m_continue, &QPushButton::clicked, this, [this] { submitCode(m_code); });
    layout->addWidget(m_continue);
    return step;
}

QWidget *LoginScreen::buildBrandPanel(QWidget *parent)
{
    auto *panel = new QWidget(parent);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);
    layout->addStretch(1);
    layout->addWidget(brandImage(panel));
    layout->addWidget(label(QStringLiteral("Run your shop, simplified"), m_theme, AppTheme::DisplayLarge, panel));
    layout->addWidget(label(QStringLiteral("Billing, inventory and your whole team, all in one place."), m_theme,
                            AppTheme::BodyLarge, panel, TextColor::Muted));
    layout->addSpacing(12);

    struct Feature {
        const char *icon;
        const char *title;
        const char *subtitle;
    };
    static const Feature features[] = {
        {"receipt_long", "GST-ready billing", "Bills, quotations & proforma invoices in seconds"},
        {"inventory_2", "Inventory tracking", "Stock updates automatically on every sale & purchase"},
        {"storefront", "Multi-store", "Switch between every branch from one account"},
        {"groups", "Team access", "Invite staff with fine-grained role permissions"},
    };
    for (const Feature &feature : features) {
        auto *row = new QWidget(panel);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(12);
        auto *tile = new QLabel(row);
        tile->setFixedSize(featureTileSize, featureTileSize);
        tile->setPixmap(featureTile(QString::fromLatin1(feature.icon), m_theme, devicePixelRatioF()));
        rowLayout->addWidget(tile, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(label(QString::fromUtf8(feature.title), m_theme, AppTheme::TitleSmall, row));
        texts->addWidget(label(QString::fromUtf8(feature.subtitle), m_theme, AppTheme::BodySmall, row));
        rowLayout->addLayout(texts, 1);
        layout->addWidget(row);
    }
    layout->addStretch(1);
    return panel;
}

QWidget *LoginScreen::buildFooter(QWidget *parent)
{
    auto *footer = new QWidget(parent);
    auto *layout = new QVBoxLayout(footer);
    layout->setContentsMargins(0, 16, 0, 0);
    layout->setSpacing(2);
    auto *tagline = label(m_texts.footerTagline, m_theme, AppTheme::BodySmall, footer);
    tagline->setAlignment(Qt::AlignCenter);
    layout->addWidget(tagline);
    auto *build = label(QStringLiteral("build ") + m_texts.buildRevision, m_theme,
                        AppTheme::LabelSmall, footer, TextColor::Faint);
    build->setObjectName(QStringLiteral("buildLabel"));
    build->setAlignment(Qt::AlignCenter);
    layout->addWidget(build);
    return footer;
}

bool LoginScreen::isWideLayout() const
{
    return width() >= wideBreakpoint;
}

void LoginScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_brandPanel->setVisible(isWideLayout());
}

void LoginScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The screen may have been built outside the window it shows in, where a focus
    // given in the constructor is lost: the step's field takes it now.
    if (isShowingCodeStep())
        m_codeInput->focusFirst();
    else
        m_email->setFocus(Qt::OtherFocusReason);
}

void LoginScreen::submitEmail()
{
    if (m_submit->isRunning())
        return;
    const QString email = m_email->text().trimmed();
    QString problem;
    if (email.isEmpty())
        problem = QStringLiteral("Enter your email");
    else if (!email.contains(QLatin1Char('@')) || !email.contains(QLatin1Char('.')))
        problem = QStringLiteral("Enter a valid email");
    m_email->setErrorText(problem);
    if (!problem.isEmpty())
        return;
    m_sendingCode = true;
    (void)m_submit->run([this, email] { return m_auth.requestOtp(email); });
    startResendCooldown();
}

void LoginScreen::submitCode(const QString &code)
{
    if (code.size() != OtpCodeInput::length)
        return;
    (void)m_submit->run([this, code] { return m_auth.verifyOtp(code); });
}

void LoginScreen::resend()
{
    const auto email = m_auth.pendingEmail();
    if (!email)
        return;
    // The resend controls hide as the request starts: the focus waits on the first box, where
    // the new code goes, rather than falling to whatever follows them.
    m_codeInput->focusFirst();
    m_sendingCode = true;
    (void)m_auth.requestOtp(*email);
    startResendCooldown();
}

void LoginScreen::goBack()
{
    m_codeInput->clear();
    m_auth.editEmail();
}

void LoginScreen::startResendCooldown()
{
    m_countdownTimer->stop();
    m_countdown = resendCooldownSeconds;
    refresh();
    m_countdownTimer->start(1000);
}

void LoginScreen::tick()
{
    m_countdown = qMax(0, m_countdown - 1);
    if (m_countdown == 0)
        m_countdownTimer->stop();
    refresh();
}

bool LoginScreen::isShowingCodeStep() const
{
    return m_codeStep && m_steps->currentWidget() == m_codeStep;
}

void LoginScreen::showStep(bool code)
{
    const int index = code ? ensureCodeStep() : emailStep;
    if (m_steps->currentIndex() == index)
        return;
    QWidget *page = m_steps->widget(index);
    // The incoming step shows and its field takes the focus before the outgoing step hides:
    // hidden first, that step would hand the focus to the incoming step's first control (the code
    // step's Back), announced before the field.
    page->setGeometry(m_steps->currentWidget()->geometry());
    page->show();
    if (code)
        m_codeInput->focusFirst();
    else
        m_email->setFocus(Qt::OtherFocusReason);
    auto *effect = new QGraphicsOpacityEffect(page);
    effect->setOpacity(0.0);
    page->setGraphicsEffect(effect);
    m_steps->setCurrentIndex(index);
    auto *fade = new QPropertyAnimation(effect, "opacity", page);
    fade->setDuration(200);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    // The effect costs a render pass per frame; drop it once the page is in.
    connect(fade, &QPropertyAnimation::finished, page, [page] { page->setGraphicsEffect(nullptr); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void LoginScreen::refresh()
{
    const bool loading = m_auth.isLoading();
    const std::optional<QString> error = m_auth.errorMessage();

    // E-mail step
    m_emailStepError->setMessage(error.value_or(QString()));
    m_emailStepHint->setError(error);
    m_sendCode->setBusy(loading);
    m_google->setBusy(loading);

    const bool code = m_auth.status() == AuthStatus::OtpSent;
    // A code this screen asked for has just been sent.
    const bool sent = m_sendingCode && !loading && code && !error;
    if (!loading)
        m_sendingCode = false;
    if (code)
        ensureCodeStep();
    if (m_codeStep)
        refreshCodeStep(loading, error);

    // Signed in, the screen is on its way out: it keeps its step, and no field of it takes the
    // focus the shell is about to have.
    if (m_auth.status() == AuthStatus::Authenticated)
        return;
    // Last, so the step that comes in is enabled when it takes the focus.
    showStep(code);
    // Heard after the focus has come to the first box.
    if (sent)
        m_sentTo->say(sentToText(), sentToText(false));
}

QString LoginScreen::sentToText(bool keepLastWords) const
{
    const QString text = QStringLiteral("We've sent a 6-digit code to ") + m_auth.pendingEmail().value_or(QString())
                         + QStringLiteral(". It expires in 5 minutes.");
    return keepLastWords ? withoutLoneLastWord(text) : text;
}

void LoginScreen::refreshCodeStep(bool loading, const std::optional<QString> &error)
{
    m_back->setEnabled(!loading);
    // Said as a code is sent (refresh()), shown quietly otherwise: the step coming into view
    // again is not heard as a new code.
    const QString sentTo = sentToText();
    if (m_sentTo->text() != sentTo || (!isShowingCodeStep() && !m_sentTo->spokenText().isEmpty()))
        m_sentTo->showQuietly(sentTo);
    // Locked while the code is checked, the boxes keep the focus on the last digit typed; a failed
    // check gives it back to the first box, so the code can be typed again at once. A refused code
    // is cleared: the next one goes out once six new digits are in, never a digit at a time
    // with the rest of the refused one.
    const bool failed = m_checking && !loading && error && isShowingCodeStep();
    m_checking = loading;
    const AuthController::CodeRefusal refusal = m_auth.codeRefusal();
    // No more tries of this code: nothing is taken until a new one is sent.
    const bool spent = refusal == AuthController::CodeRefusal::TooManyTries;
    // Signed in, the boxes stay locked: the last one may keep the focus, out of sight, until the
    // next screen takes it.
    m_codeInput->setAcceptsInput(!loading && !spent && m_auth.status() != AuthStatus::Authenticated);
    m_codeInput->setHasError(error.has_value());
    if (failed) {
        if (refusal != AuthController::CodeRefusal::None) {
            const QSignalBlocker quiet(m_codeInput);
            m_codeInput->clear();
            m_code.clear();
        }
        m_codeInput->focusFirst();
    }
    // After the focus has moved: the refusal is the last thing heard.
    m_codeStepError->setMessage(withoutLoneLastWord(error.value_or(QString())));
    m_codeStepHint->setError(error);

    const bool counting = m_countdown >= 1;
    const QString seconds = QString::number(m_countdown) + QStringLiteral("s");
    m_resendWithError->setVisible(error.has_value());
    m_resendCode->setText(counting ? QStringLiteral("Resend code in ") + seconds : QStringLiteral("Resend code"));
    m_resendCode->setEnabled(!counting);
    m_resendWithoutError->setVisible(!error.has_value());
    m_requestNewCode->setVisible(!counting);
    m_requestNewCodeCountdown->setVisible(counting);
    m_requestNewCodeCountdown->setText(QStringLiteral("Request new code in ") + seconds);

    m_continue->setBusy(loading);
    m_continue->setAllowed(m_code.size() == OtpCodeInput::length && !spent);
}

#include "moc_login_screen.cpp"
