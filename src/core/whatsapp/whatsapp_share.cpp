/*
 * Prepares an invoice hand-off in steps that the caller joins: normalise the phone number, compose
 * the text, build the link, open it. The functions keep no state, and only launchWhatsApp acts
 * outside the program. The link builder does not clean the number, so it should come from one of
 * the two number functions.
 */
#include "core/whatsapp/whatsapp_share.h"

#include "core/api/url_encoding.h"
#include "core/common/number_format.h"
#include "platform/links/link_opener.h"

QString digitsOnly(const QString &text)
{
    QString digits;
    digits.reserve(text.size());
    for (const QChar c : text) {
        // Compared by range because QChar::isDigit would also accept digits of other scripts.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    return digits;
}

// The length decides: "98765 43210" becomes "919876543210", while "+91 98765 43210" already has
// twelve digits and stays so.
QString resolveSavedWhatsAppNumber(const QString &phone)
{
    const QString digits = digitsOnly(phone);
    if (digits.size() == 10)
        return QStringLiteral("91") + digits;
    // A trunk 0 in front of an Indian number is not part of the international form.
    if (digits.size() == 11 && digits.startsWith(QLatin1Char('0')))
        return QStringLiteral("91") + digits.mid(1);
    return digits;
}

QString buildWhatsAppNumberWithCode(const QString &code, const QString &phone)
{
    QString digits = digitsOnly(phone);
    qsizetype zeros = 0;
    // The bound check comes first, so a phone of zeros only, or an empty one, ends the loop and
    // leaves just the code.
    while (zeros < digits.size() && digits.at(zeros) == QLatin1Char('0'))
        ++zeros;
    return digitsOnly(code) + digits.mid(zeros);
}

QString buildInvoiceWhatsAppMessage(const std::optional<QString> &customerName, const QString &invoiceNumber,
                                    double total)
{
    const QString name = customerName ? customerName->trimmed() : QString();
    return QStringLiteral("Hi ") + (name.isEmpty() ? QStringLiteral("there") : name) +
           QStringLiteral(", thank you for your purchase! Here is your invoice ") + invoiceNumber +
           QStringLiteral(" for a total of ₹") + formatDecimal(total, 2) +
           QStringLiteral(". Thank you for shopping with us!");
}

QUrl buildWhatsAppUri(const QString &message, const QString &number, const QString &baseUrl)
{
    // Encoding keeps characters such as & or # in a customer's name from ending the text parameter
    // early.
    const QString link = baseUrl + QLatin1Char('/') + encodePathSegment(number) + QStringLiteral("?text=") +
                         encodePathSegment(message);
    // fromEncoded takes the escapes as they stand, so nothing is encoded twice. In strict mode a
    // malformed link gives an invalid QUrl and is not repaired.
    return QUrl::fromEncoded(link.toLatin1(), QUrl::StrictMode);
}

bool launchWhatsApp(LinkOpener &links, const QUrl &uri)
{
    return links.open(uri, LinkOpener::Mode::ExternalApplication);
}
