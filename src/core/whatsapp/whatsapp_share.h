#pragma once

#include <QString>
#include <QUrl>

#include <optional>

class LinkOpener;

namespace BuildSettings {
// The click-to-chat address (TESSALY_WHATSAPP_BASE_URL), defined with the other build settings.
QString whatsappBaseUrl();
} // namespace BuildSettings

// The hand-off of an invoice to WhatsApp: the message, the customer's number in international
// digits and the click-to-chat link. The client never talks to WhatsApp; the system opens the link.

// text without anything but the ASCII digits 0-9.
QString digitsOnly(const QString &text);

// The number for a phone saved on a customer: ten digits get India's 91 in front; eleven digits
// with a leading trunk 0 become 91 and the last ten; anything else stays as its digits (maybe none).
QString resolveSavedWhatsAppNumber(const QString &phone);

// The code's digits, then the phone's digits without the leading zeros of a trunk prefix
// ("+91", "098765 43210" -> "919876543210").
QString buildWhatsAppNumberWithCode(const QString &code, const QString &phone);

// "Hi <name>, thank you for your purchase! ..." with "there" for no name or a blank one.
QString buildInvoiceWhatsAppMessage(const std::optional<QString> &customerName, const QString &invoiceNumber,
                                    double total);

// baseUrl + "/" + number + "?text=" + the message encoded as one URI component, kept exactly
// as encoded.
QUrl buildWhatsAppUri(const QString &message, const QString &number,
                      const QString &baseUrl = BuildSettings::whatsappBaseUrl());

// Opens the link in an application outside this one; true when the system took it.
bool launchWhatsApp(LinkOpener &links, const QUrl &uri);
