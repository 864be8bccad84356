#pragma once

class QWidget;
class StoreSession;

// The team section.
QWidget *makeTeamScreen(const StoreSession &session);
