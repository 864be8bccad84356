#pragma once

#include "features/auth/login_build_texts.h"

class AppTheme;
class AuthController;
class Clock;
class QWidget;
class SystemActions;

// What the sign-in gate shows while nobody is signed in, made inside parent.
QWidget *makeLoginScreen(AuthController &auth, SystemActions &system, Clock &clock, const AppTheme &theme,
                         const LoginBuildTexts &texts, QWidget *parent);
