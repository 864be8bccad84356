#include "core/common/due_note.h"

#include "core/api/type_error.h"
#include "core/common/json_date_time.h"
#include "core/common/paise.h"

DueNote DueNote::fromJson(const Json &json, std::string_view numberKey)
{
    DueNote note;
    note.number = jsonString(json, numberKey);
    note.appliedAt = jsonDateTime(json, "appliedAt");
    note.amount = jsonDouble(json, "amount");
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

double DueNote::totalOf(const QList<DueNote> &notes)
{
    return sumRupees(notes, &DueNote::amount);
}
