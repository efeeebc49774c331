#pragma once
// The part of the route table this run of the sweep opens ("-shard K/N": every N-th page
// route from the K-th on), so that CTest runs the sweep as a few tests side by side.

#include "support/test_shard.h"

namespace kelvra::test {

inline TestShard &sweepShard()
{
    static TestShard shard;
    return shard;
}

} // namespace kelvra::test
