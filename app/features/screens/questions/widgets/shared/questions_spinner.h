#pragma once
// The progress ring the question views show while there is nothing to draw yet (an empty
// page view, a single-question screen loading), centred in its box.

#include "platform/ui/busy_ring.h"

namespace kelvra {

class QuestionsSpinner : public ui::BusyRing {
    Q_OBJECT
public:
    explicit QuestionsSpinner(QWidget *parent = nullptr);

    static constexpr int kSide = 36;
};

} // namespace kelvra
