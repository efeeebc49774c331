/*
 * Reads the round-blocks reply into one value, taking the list and the dirty flag from the top
 * level and the number from the nested "round" object.
 */
#include "features/screens/study_cycle/models/study_cycle_round_blocks.h"

#include "core/models/cycle_json.h"

namespace kelvra {

StudyCycleRoundBlocks StudyCycleRoundBlocks::fromJson(const Json &o)
{
    using namespace cycle_json;
    StudyCycleRoundBlocks r;
    r.blocks = records<StudyBlock>(o, "blocks");
    r.roundNumber = integer(valueAt(o, "round"), "number", 0);
    r.blocksDirty = flag(o, "blocks_dirty");
    return r;
}

} // namespace kelvra
