#pragma once

#include <QString>

// The sign-in screen's texts that the build sets; the application root fills them in.
struct LoginBuildTexts {
    QString emailPlaceholder;
    QString footerTagline;
    QString buildRevision;
};
