#include "core/common/log_redaction.h"

#include <QRegularExpression>

#include <array>

namespace {

struct Mask {
    QRegularExpression pattern;
    QString replacement;
};

const std::array<Mask, 6> &logMasks()
{
    static const std::array<Mask, 6> masks{{
        {QRegularExpression(QStringLiteral(R"((\bhttps?://[^\s?#]*)[?#][^\s]*)"),
                            QRegularExpression::CaseInsensitiveOption),
         QStringLiteral(R"(\1?…)")},
        {QRegularExpression(QStringLiteral(R"(\bBearer\s+\S+)"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("Bearer [token]")},
        {QRegularExpression(QStringLiteral(R"(\b[A-Za-z0-9_-]{8,}\.[A-Za-z0-9_-]{8,}\.[A-Za-z0-9_-]{8,}\b)")),
         QStringLiteral("[token]")},
        {QRegularExpression(QStringLiteral(R"([^\s@"'<>(),;]+@[^\s@"'<>(),;.]+(?:\.[^\s@"'<>(),;.]+)+)")),
         QStringLiteral("[e-mail]")},
        {QRegularExpression(QStringLiteral(R"(\b\d{2}[A-Z]{5}\d{4}[A-Z][0-9A-Z]Z[0-9A-Z]\b|\b[A-Z]{5}\d{4}[A-Z]\b)")),
         QStringLiteral("[tax id]")},
        // Digits may be grouped by single spaces ("98765 43210"); dates, with their dashes, stay.
        {QRegularExpression(QStringLiteral(R"((?<![\w.])\+?\d(?: ?\d){5,}(?!\w))")), QStringLiteral("[number]")},
    }};
    return masks;
}

} // namespace

QString redactedForLog(const QString &text)
{
    QString redacted = text;
    for (const Mask &mask : logMasks())
        redacted.replace(mask.pattern, mask.replacement);
    return redacted;
}
