#include "core/purchase_returns/debit_note_result.h"

#include "core/common/json_date_time.h"

DebitNoteResult DebitNoteResult::fromJson(const Json &json)
{
    DebitNoteResult note;
    note.id = jsonString(json, "id");
    note.debitNoteNumber = jsonString(json, "debitNoteNumber");
    note.amount = jsonDouble(json, "amount");
    note.createdAt = jsonDateTime(json, "createdAt");
    return note;
}
