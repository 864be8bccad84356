#include "features/auth/auth_pages.h"

#include "features/auth/login_screen.h"

QWidget *makeLoginScreen(AuthController &auth, SystemActions &system, Clock &clock, const AppTheme &theme,
                         const LoginBuildTexts &texts, QWidget *parent)
{
    return new LoginScreen(auth, system, clock, theme, texts, parent);
}
