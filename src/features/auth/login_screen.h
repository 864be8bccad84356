#pragma once

#include "features/auth/login_build_texts.h"

#include <QWidget>

#include <optional>

class AlertLabel;
class AppTextField;
class AppTheme;
class AuthController;
class BusyButton;
class Clock;
class ClockTimer;
class ConnectivityHint;
class OtpCodeInput;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class SpokenStatus;
class SubmitGuard;
class SystemActions;

// What a signed-out user sees: the e-mail step, the six-box code step, and sign-in through the
// browser. The step follows the controller's status; the screen keeps only the form.
class LoginScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int resendCooldownSeconds = 60;
    static constexpr int wideBreakpoint = 900;

    // Texts the build sets.
    using BuildTexts = LoginBuildTexts;

    LoginScreen(AuthController &auth, SystemActions &system, Clock &clock, const AppTheme &theme,
                BuildTexts texts, QWidget *parent = nullptr);

    int resendCountdown() const { return m_countdown; }
    bool isWideLayout() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildEmailStep(QWidget *parent);
    QWidget *buildCodeStep(QWidget *parent);
    QWidget *buildBrandPanel(QWidget *parent);
    QWidget *buildFooter(QWidget *parent);
    // Builds the code step the first time it is needed; answers its index among the steps.
    int ensureCodeStep();
    bool isShowingCodeStep() const;

    void submitEmail();
    void submitCode(const QString &code);
    void resend();
    void goBack();
    void startResendCooldown();
    void tick();
    void refresh();
    void refreshCodeStep(bool loading, const std::optional<QString> &error);
    // "We've sent a 6-digit code to …", as shown (its last words kept together) or as heard.
    QString sentToText(bool keepLastWords = true) const;
    void showStep(bool code);

    AuthController &m_auth;
    SystemActions &m_system;
    const AppTheme &m_theme;
    const BuildTexts m_texts;
    ClockTimer *m_countdownTimer;
    int m_countdown = 0;
    QString m_code;
    bool m_checking = false; // a sign-in request was running at the last refresh
    bool m_sendingCode = false; // a code this screen asked for is on its way

    // One sign-in step at a time, whether from a button, Enter or the code's last digit.
    SubmitGuard *m_submit = nullptr;
    QWidget *m_brandPanel = nullptr;
    QStackedWidget *m_steps = nullptr;

    // E-mail step
    AppTextField *m_email = nullptr;
    AlertLabel *m_emailStepError = nullptr;
    ConnectivityHint *m_emailStepHint = nullptr;
    BusyButton *m_sendCode = nullptr;
    BusyButton *m_google = nullptr;

    // Code step, built on demand
    QWidget *m_codeStep = nullptr;
    QToolButton *m_back = nullptr;
    SpokenStatus *m_sentTo = nullptr;
    OtpCodeInput *m_codeInput = nullptr;
    AlertLabel *m_codeStepError = nullptr;
    ConnectivityHint *m_codeStepHint = nullptr;
    QWidget *m_resendWithError = nullptr;
    QPushButton *m_resendCode = nullptr;
    QWidget *m_resendWithoutError = nullptr;
    QPushButton *m_requestNewCode = nullptr;
    QLabel *m_requestNewCodeCountdown = nullptr;
    BusyButton *m_continue = nullptr;
};
