#include "platform/async/memory_relief.h"

#include <vector>

namespace kelvra::memory_relief {

namespace {
struct Relief {
    int id;
    std::function<void()> run;
};

std::vector<Relief> &reliefs()
{
    static std::vector<Relief> all;
    return all;
}
} // namespace

int add(std::function<void()> relief)
{
    static int last = 0;
    if (!relief)
        return 0;
    reliefs().push_back({++last, std::move(relief)});
    return last;
}

void remove(int id)
{
    std::erase_if(reliefs(), [id](const Relief &r) { return r.id == id; });
}

void relieve()
{
    // A relief may not add or remove others: the list is walked as it stands.
    const std::vector<Relief> all = reliefs();
    for (const Relief &relief : all)
        relief.run();
}

int registered()
{
    return int(reliefs().size());
}

} // namespace kelvra::memory_relief
