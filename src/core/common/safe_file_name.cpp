#include "core/common/safe_file_name.h"

#include <QRegularExpression>

namespace {

constexpr qsizetype maxCharacters = 120;
constexpr qsizetype maxUtf8Bytes = 240;

bool isReplaced(char32_t c)
{
    switch (c) {
    case U'/':
    case U'\\':
    case U':':
    case U'*':
    case U'?':
    case U'"':
    case U'<':
    case U'>':
    case U'|':
    // Embeddings, overrides and isolates: "Bill\u202Efdp.exe" shows as "Billexe.pdf".
    case 0x202A:
    case 0x202B:
    case 0x202C:
    case 0x202D:
    case 0x202E:
    case 0x2066:
    case 0x2067:
    case 0x2068:
    case 0x2069:
        return true;
    default:
        return c < 0x20 || (c >= 0x7F && c <= 0x9F);
    }
}

qsizetype utf8Length(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

QString trimDotsAndSpaces(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    const auto trimmed = [](QChar c) { return c == QLatin1Char('.') || c == QLatin1Char(' '); };
    while (begin < end && trimmed(text.at(begin)))
        ++begin;
    while (end > begin && trimmed(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// Windows opens the device for "NUL.pdf" or "com1 .txt" too: a "_" after the device name
// makes it an ordinary file name.
QString withoutDeviceName(QString name)
{
    static const QRegularExpression device(QStringLiteral("^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9]) *(\\.|$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = device.match(name);
    if (match.hasMatch())
        name.insert(match.capturedEnd(1), QLatin1Char('_'));
    return name;
}

} // namespace

QString safeFileName(const QString &text, const QString &fallback)
{
    QString cleaned;
    cleaned.reserve(text.size());
    for (const char32_t c : text.toUcs4())
        cleaned.append(isReplaced(c) ? QStringLiteral("_") : QString::fromUcs4(&c, 1));
    cleaned = withoutDeviceName(trimDotsAndSpaces(cleaned));

    // Cut by code points so a surrogate pair is never split.
    QString capped;
    qsizetype characters = 0;
    qsizetype bytes = 0;
    for (const char32_t c : cleaned.toUcs4()) {
        if (characters == maxCharacters || bytes + utf8Length(c) > maxUtf8Bytes)
            break;
        capped.append(QString::fromUcs4(&c, 1));
        ++characters;
        bytes += utf8Length(c);
    }
    // The cut may leave a dot or a space at the end.
    capped = trimDotsAndSpaces(capped);
    return capped.isEmpty() ? fallback : capped;
}
