#include "core/returns/return_list_controller.h"

ReturnListController::ReturnListController(ReturnRepository repository, AuthController &auth, QObject *parent)
    : ReturnListLoader(
          [repository](QString token) { return repository.listAll(token); },
          QStringLiteral("Failed to load sale returns."), auth, parent)
{
}
