#include "core/common/due_note.h"

#include "core/api/type_error.h"
#include "core/common/json_date_time.h"
#include "core/common/number_format.h"
#include "core/common/paise.h"

DueNote DueNote::fromJson(const Json &json, std::string_view numberKey)
{
    DueNote note;
    note.number = jsonString(json, numberKey);
    note.appliedAt = jsonDateTime(json, "appliedAt");
    note.amount = jsonDouble(json, "amount");
    note.dueReduction = jsonDouble(json, "dueReduction");
    note.refundedAmount = jsonDouble(json, "refundedAmount");
    note.creditAmount = jsonDouble(json, "creditAmount");
    return note;
}

QList<DueNote> DueNote::listFromJson(const Json &json, std::string_view listKey, std::string_view numberKey)
{
    QList<DueNote> notes;
    const Json *list = jsonOptionalArray(json, listKey);
    if (!list)
        return notes;
    for (const Json &element : *list) {
        if (!element.is_object())
            throw TypeError(QStringLiteral("Expected a JSON object in a list"));
        notes.append(fromJson(element, numberKey));
    }
    return notes;
}

DueNote::Words DueNote::creditNoteWords()
{
    return {QStringLiteral("Credit note"), QStringLiteral("kept as store credit")};
}

DueNote::Words DueNote::debitNoteWords()
{
    return {QStringLiteral("Debit note"), QStringLiteral("left as credit with the supplier")};
}

double DueNote::dueReductionOf(const QList<DueNote> &notes)
{
    return sumRupees(notes, &DueNote::dueReduction);
}

QString DueNote::settlementText(const Words &words) const
{
    const std::pair<double, QString> parts[] = {{dueReduction, QStringLiteral("off the due")},
                                                {refundedAmount, QStringLiteral("refunded")},
                                                {creditAmount, words.credit}};
    QStringList settled;
    QStringList withAmounts;
    for (const auto &[part, text] : parts) {
        if (shownMoneySign(part) > 0) {
            settled.append(text);
            withAmounts.append(formatMoney(part) + QLatin1Char(' ') + text);
        }
    }
    if (settled.size() == 1)
        return settled.first();
    return withAmounts.join(QStringLiteral(", "));
}
