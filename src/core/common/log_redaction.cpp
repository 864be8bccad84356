#include "core/common/log_redaction.h"

#include <QRegularExpression>

#include <array>
#include <functional>

namespace {

struct Mask {
    QRegularExpression pattern;
    QString replacement;
};

const std::array<Mask, 5> &logMasks()
{
    static const std::array<Mask, 5> masks{{
        {QRegularExpression(QStringLiteral(R"((\bhttps?://[^\s?#]*)[?#][^\s]*)"),
                            QRegularExpression::CaseInsensitiveOption),
         QStringLiteral(R"(\1?…)")},
        {QRegularExpression(QStringLiteral(R"(\bBearer\s+\S+)"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("Bearer [token]")},
        // A JWT: three base64url parts, the last empty when it is unsigned.
        {QRegularExpression(QStringLiteral(
             R"(\b[A-Za-z0-9_-]{8,}\.[A-Za-z0-9_-]{8,}\.[A-Za-z0-9_-]{8,}\b|\beyJ[A-Za-z0-9_-]*\.[A-Za-z0-9_-]+\.[A-Za-z0-9_-]*)")),
         QStringLiteral("[token]")},
        {QRegularExpression(QStringLiteral(R"([^\s@"'<>(),;]+@[^\s@"'<>(),;.]+(?:\.[^\s@"'<>(),;.]+)+)")),
         QStringLiteral("[e-mail]")},
        {QRegularExpression(QStringLiteral(R"(\b\d{2}[A-Z]{5}\d{4}[A-Z][0-9A-Z]Z[0-9A-Z]\b|\b[A-Z]{5}\d{4}[A-Z]\b)")),
         QStringLiteral("[tax id]")},
    }};
    return masks;
}

// Replaces each match of pattern in text for which keep() is false by replacement.
void replaceUnless(QString &text, const QRegularExpression &pattern, const QString &replacement,
                   const std::function<bool(const QRegularExpressionMatch &)> &keep)
{
    QString out;
    qsizetype from = 0;
    QRegularExpressionMatchIterator matches = pattern.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        if (keep(match))
            continue;
        out += QStringView(text).mid(from, match.capturedStart() - from);
        out += replacement;
        from = match.capturedEnd();
    }
    if (from == 0)
        return;
    out += QStringView(text).mid(from);
    text = out;
}

bool hasUpperLowerAndDigit(QStringView run)
{
    bool upper = false;
    bool lower = false;
    bool digit = false;
    for (const QChar c : run) {
        upper = upper || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
        lower = lower || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
        digit = digit || c.isDigit();
    }
    return upper && lower && digit;
}

// A key, token or hash: a base64 or base64url run of 20 characters or more with capitals, small
// letters and digits (words, paths and document numbers lack one of them), or a hexadecimal run of
// 16 digits or more with letters and digits (dashes between groups allowed, as in a UUID). A
// hexadecimal run inside a longer one is masked alone: "/customers/<hex>/ledger" keeps its path.
void maskTokens(QString &text)
{
    static const QRegularExpression base64(QStringLiteral(R"((?<![A-Za-z0-9+/_-])[A-Za-z0-9+/_-]{20,}=*)"));
    replaceUnless(text, base64, QStringLiteral("[token]"), [](const QRegularExpressionMatch &match) {
        return !hasUpperLowerAndDigit(match.capturedView());
    });
    static const QRegularExpression hex(
        QStringLiteral(R"((?<![A-Za-z0-9])[0-9A-Fa-f]+(?:-[0-9A-Fa-f]+)*(?![A-Za-z0-9]))"));
    replaceUnless(text, hex, QStringLiteral("[token]"), [](const QRegularExpressionMatch &match) {
        const QStringView run = match.capturedView();
        qsizetype digits = 0;
        bool letter = false;
        bool number = false;
        for (const QChar c : run) {
            if (c == QLatin1Char('-'))
                continue;
            ++digits;
            letter = letter || !c.isDigit();
            number = number || c.isDigit();
        }
        return digits < 16 || !letter || !number;
    });
}

// Runs of six or more digits (phone numbers, sign-in codes, account numbers), which may be grouped
// by single spaces ("98765 43210"). Dates, with their dashes, stay, and so do an amount
// ("123456.50") and the digits of a document number ("INV-000259", "SGS/25-26/000123"), which
// follow a dash or slash in a word with letters.
void maskNumbers(QString &text)
{
    static const QRegularExpression number(QStringLiteral(R"((?<![\w.])\+?\d(?: ?\d){5,}(?!\w|\.\d))"));
    replaceUnless(text, number, QStringLiteral("[number]"), [&text](const QRegularExpressionMatch &match) {
        qsizetype start = match.capturedStart();
        if (start == 0 || (text.at(start - 1) != QLatin1Char('-') && text.at(start - 1) != QLatin1Char('/')))
            return false;
        while (start > 0 && !text.at(start - 1).isSpace())
            --start;
        for (qsizetype i = start; i < match.capturedStart(); ++i) {
            if (text.at(i).isLetter())
                return true;
        }
        return false;
    });
}

} // namespace

QString redactedForLog(const QString &text)
{
    QString redacted = text;
    for (const Mask &mask : logMasks())
        redacted.replace(mask.pattern, mask.replacement);
    maskTokens(redacted);
    maskNumbers(redacted);
    return redacted;
}
