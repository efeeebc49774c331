#pragma once
// The round's block list (the round-blocks procedure's reply). Its round number defaults
// to 0, unlike the state's round record, whose default is 1.

#include "core/models/study_block.h"
#include "platform/json/json.h"

#include <QList>

namespace kelvra {

struct StudyCycleRoundBlocks {
    QList<StudyBlock> blocks; // in server order
    int roundNumber = 0;
    bool blocksDirty = false; // the server is about to rebuild the list

    [[nodiscard]] static StudyCycleRoundBlocks fromJson(const Json &object);
    friend bool operator==(const StudyCycleRoundBlocks &, const StudyCycleRoundBlocks &) = default;
};

} // namespace kelvra
