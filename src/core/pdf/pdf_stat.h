#pragma once

#include <QString>

// One stat card of a report PDF.
class PdfStat {
public:
    // value is already formatted. An emphasised value is drawn in the accent colour, in red
    // when it is also negative; negative alone changes nothing.
    PdfStat(QString label, QString value, bool emphasised = false, bool negative = false);

    const QString &label() const { return m_label; }
    const QString &value() const { return m_value; }
    bool emphasised() const { return m_emphasised; }
    bool negative() const { return m_negative; }

private:
    QString m_label;
    QString m_value;
    bool m_emphasised;
    bool m_negative;
};
