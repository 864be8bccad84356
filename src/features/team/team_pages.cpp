#include "features/team/team_pages.h"

#include "features/team/team_screen.h"

QWidget *makeTeamScreen(const StoreSession &session)
{
    return new TeamScreen(session);
}
