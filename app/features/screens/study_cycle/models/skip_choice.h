#pragma once
// The answers of the skip-reason sheet: what the block flows do with a block that is
// being postponed again.

namespace kelvra {

enum class SkipChoice {
    skip,      // postpone it once more
    split,     // two smaller blocks of the same topic
    questions, // change its intent to questoes
    known,     // mark its topic as known
    drop,      // take it out of this round
};

} // namespace kelvra
