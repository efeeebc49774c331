#pragma once
// The Today page's next action, as far as others need it before the page lands: a cached
// answer that a change elsewhere (a saved focus session linked to the study cycle) marks
// stale, so the page's next resolve fetches again.

namespace kelvra {

class NextActionService {
public:
    static NextActionService &instance()
    {
        static NextActionService service; // one for the process: an inline function's static
        return service;
    }

    void invalidate() { m_stale = true; }
    [[nodiscard]] bool isStale() const { return m_stale; }
    // The page has fetched again.
    void markFresh() { m_stale = false; }

private:
    NextActionService() = default;
    bool m_stale = true; // nothing fetched yet
};

} // namespace kelvra
