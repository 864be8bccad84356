#include "core/returns/credit_note_result.h"

#include "core/common/json_date_time.h"

CreditNoteResult CreditNoteResult::fromJson(const Json &json)
{
    CreditNoteResult note;
    note.id = jsonString(json, "id");
    note.creditNoteNumber = jsonString(json, "creditNoteNumber");
    jsonString(json, "customerId");
    jsonDouble(json, "amount");
    note.remainingAmount = jsonDouble(json, "remainingAmount");
    jsonDateTime(json, "createdAt");
    return note;
}
