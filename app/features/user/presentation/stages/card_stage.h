#pragma once
// The player card's stage: the profile's real card, filled with the sample student,
// laid out at 400 × 640, scaled down (never up) to fit the box, centred. It adds no
// motion of its own.

#include "core/models/player_card_data.h"
#include "platform/ui/scaled_widget_group.h"

namespace kelvra {

class PlayerCardWidget;

class CardStage : public ui::ScaledWidgetGroup {
    Q_OBJECT
public:
    explicit CardStage(QWidget *parent = nullptr);

    [[nodiscard]] static PlayerCardData sampleCard();
    [[nodiscard]] PlayerCardWidget *card() const;
};

} // namespace kelvra
