#include "features/shell/shell_pages.h"

#include "features/shell/section_router.h"

#include <utility>

QWidget *makeSectionRouter(NavSection section, NavigateCallback onNavigate)
{
    return new SectionRouter(section, std::move(onNavigate));
}
