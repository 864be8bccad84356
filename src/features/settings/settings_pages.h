#pragma once

class QWidget;
class StoreSession;

// The settings section.
QWidget *makeSettingsScreen(const StoreSession &session);
