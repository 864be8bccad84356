#include "core/common/settlement_lines.h"

#include "core/common/date_text.h"
#include "core/common/ist_time.h"
#include "core/common/number_format.h"
#include "core/common/paise.h"

QString SettlementLine::text() const
{
    return detail.isEmpty() ? label : label + QStringLiteral(", ") + detail;
}

QList<SettlementLine> settlementLines(const QList<DueNote> &notes, const DueNote::Words &words, double paid)
{
    QList<SettlementLine> lines;
    for (const DueNote &note : notes) {
        lines.append({words.note + QLatin1Char(' ') + note.number,
                      paddedDateText(istDate(note.appliedAt)) + QStringLiteral(": ") + note.settlementText(words),
                      note.amount});
    }
    lines.append({QStringLiteral("Paid"), QString(), paid});
    if (const double refunded = sumRupees(notes, &DueNote::refundedAmount); shownMoneySign(refunded) > 0)
        lines.append({QStringLiteral("Refunded"), QString(), -refunded});
    if (const double credit = sumRupees(notes, &DueNote::creditAmount); shownMoneySign(credit) > 0) {
        QString label = words.credit;
        label[0] = label[0].toUpper();
        lines.append({label, QString(), -credit});
    }
    return lines;
}
