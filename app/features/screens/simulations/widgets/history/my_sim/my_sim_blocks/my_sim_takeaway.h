#pragma once
// The closing sentence of a "Meu desempenho" block as a value (tone, text, detail), so
// each block's rules can be read without a view, and the kit's view of it.

#include "features/screens/simulations/widgets/history/room/room_blocks/room_question_rundown.h"

#include <QWidget>

namespace kelvra {

using MySimTakeaway = RoomTakeawayText;

[[nodiscard]] QWidget *mySimTakeawayView(const MySimTakeaway &takeaway);

} // namespace kelvra
