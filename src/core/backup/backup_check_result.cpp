#include "core/backup/backup_check_result.h"

#include "core/common/json_date_time.h"

BackupCheckResult BackupCheckResult::fromJson(const Json &json)
{
    return {jsonDateTime(json, "takenAt")};
}
