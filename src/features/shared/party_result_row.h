#pragma once

#include "core/parties/party_models.h"

class AppTheme;
class QWidget;

// One party found by a search: its name, its phone under it when known, and a chevron at the end
// when picking it opens something.
QWidget *partyResultRow(const AppTheme &theme, const Party &party, bool withChevron = false);
