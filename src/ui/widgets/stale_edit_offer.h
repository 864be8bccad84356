#pragma once

#include "core/api/json.h"

#include <QPushButton>

#include <functional>

// The way on from an edit refused because its record changed since the form read it (someone else
// saved it meanwhile): "Load current version", shown beside the refusal while the form keeps what
// was typed. Pressed, it hides and hands the record as it now stands to the form, which fills
// itself from it and from then on edits that version. Every edit form and page offers it so.
class StaleEditOffer : public QPushButton {
    Q_OBJECT
public:
    using Load = std::function<void(const Json &current)>;

    explicit StaleEditOffer(QWidget *parent = nullptr);

    // Shows the button for current (a StaleRecordError's record); load fills the form from it.
    void offer(Json current, Load load);
    // Hides the button: a new save runs, or the form was filled otherwise.
    void withdraw();

private:
    Json m_current;
    Load m_load;
};
