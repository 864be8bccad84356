#include "features/shell/shell_pages.h"

#include "features/shell/section_router.h"

#include <utility>

QWidget *makeSectionRouter(NavSection section, const StoreSession &session, NavigateCallback onNavigate)
{
    return new SectionRouter(section, session, std::move(onNavigate));
}
