/*
 * Searches a library through replaceable backend calls and keeps the filters, the listed items and
 * the loading marks in step with the replies. Every filter change leads to search(), which takes a
 * new sequence number and starts again at offset 0, while nextPage() works under the current
 * number and appends. After waiting, both check a shared alive flag and that number, so a late
 * reply neither touches a destroyed controller nor mixes into a newer list.
 */
#include "features/screens/study_cycle/controllers/study_cycle_library_controller.h"

#include "features/screens/study_cycle/services/study_cycle_exception.h"
#include "platform/async/async.h"

namespace kelvra {

namespace {

const char kLibrarySearchFailed[] = "Não deu para carregar a biblioteca. Confira sua conexão.";

} // namespace

LibraryBackend LibraryBackend::service()
{
    LibraryBackend b;
    b.search = [](StudyCycleLibrarySearch s) { return StudyCycleService::instance().searchLibrary(std::move(s)); };
    b.detail = [](QString id) { return StudyCycleService::instance().getLibraryItem(std::move(id)); };
    b.access = [] { return StudyCycleService::instance().getLibraryAccess(); };
    b.remove = [](QString id) { return StudyCycleService::instance().setLibraryItemStatus(std::move(id)); };
    return b;
}

StudyCycleLibraryController::StudyCycleLibraryController(LibraryBackend backend, TimerSource &timers, QObject *parent)
    : QObject(parent), m_backend(std::move(backend)), m_timers(timers)
{
}

// Calls still waiting hold their own copy of this pointer, so they can read false after the
// members are gone.
StudyCycleLibraryController::~StudyCycleLibraryController()
{
    *m_alive = false;
}

// Sort order and verified-only do not count, just as clearFilters() leaves them alone. A query of
// spaces alone is no filter either.
bool StudyCycleLibraryController::hasFilters() const
{
    return !m_query.trimmed().isEmpty() || m_category || m_tag;
}

int StudyCycleLibraryController::totalCount() const
{
    int sum = 0;
    for (int n : m_counts)
        sum += n;
    return sum;
}

void StudyCycleLibraryController::notify()
{
    if (!m_disposed)
        Q_EMIT changed();
}

QCoro::Task<> StudyCycleLibraryController::start()
{
    fireAndForget(loadAccess(), "library access");
    co_await search();
}

QCoro::Task<> StudyCycleLibraryController::loadAccess()
{
    const std::shared_ptr<bool> alive = m_alive;
    // The local copy keeps the callable alive across the wait even if the controller, and
    // m_backend with it, is destroyed meanwhile.
    auto access = m_backend.access;
    (void)co_await access();
    if (*alive)
        notify();
}

void StudyCycleLibraryController::setQuery(const QString &text)
{
    if (text == m_query)
        return;
    m_query = text;
    m_debounce.start(m_timers, kDebounce, [this] { fireAndForget(search(), "library search"); });
}

void StudyCycleLibraryController::setCategory(std::optional<LibraryCategory> category)
{
    if (category == m_category)
        return;
    m_category = category;
    fireAndForget(search(), "library search");
}

void StudyCycleLibraryController::setTag(std::optional<QString> tag)
{
    if (tag == m_tag)
        return;
    m_tag = std::move(tag);
    fireAndForget(search(), "library search");
}

void StudyCycleLibraryController::setVerifiedOnly(bool on)
{
    if (on == m_verifiedOnly)
        return;
    m_verifiedOnly = on;
    fireAndForget(search(), "library search");
}

void StudyCycleLibraryController::setSort(LibrarySort sort)
{
    if (sort == m_sort)
        return;
    m_sort = sort;
    fireAndForget(search(), "library search");
}

void StudyCycleLibraryController::clearFilters()
{
    m_query.clear();
    m_category.reset();
    m_tag.reset();
    fireAndForget(search(), "library search");
}

void StudyCycleLibraryController::refresh()
{
    fireAndForget(search(), "library search");
}

StudyCycleLibrarySearch StudyCycleLibraryController::request(int offset) const
{
    StudyCycleLibrarySearch s;
    s.query = m_query;
    s.category = m_category;
    s.tag = m_tag;
    s.verifiedOnly = m_verifiedOnly;
    s.sort = m_sort;
    s.offset = offset;
    s.limit = kPageSize;
    return s;
}

QCoro::Task<> StudyCycleLibraryController::search()
{
    // This search already carries the latest text, so pending typing needs no request of its own:
    // a category picked 100 ms after a keystroke sends one search with both.
    m_debounce.cancel();
    const int s = ++m_sequence;
    const std::shared_ptr<bool> alive = m_alive;
    m_loading = true;
    m_error.reset();
    notify();
    auto searchCall = m_backend.search;
    std::optional<QString> failure;
    try {
        LibraryPage page = co_await searchCall(request(0));
        // The flag is tested first because m_sequence may only be read while the controller
        // exists. A replaced search leaves the loading mark to the newer one.
        if (!*alive || m_sequence != s)
            co_return;
        m_items = std::move(page.items);
        m_hasMore = page.hasMore;
        // A reply may come without counts; the earlier ones then stay.
        if (page.counts)
            m_counts = *page.counts;
    } catch (const StudyCycleException &e) {
        failure = e.message();
    } catch (...) {
        failure = QString::fromUtf8(kLibrarySearchFailed);
    }
    // A failure jumps past the check inside the try, so a replaced search is stopped here before
    // it can write its error.
    if (!*alive || m_sequence != s)
        co_return;
    if (failure)
        m_error = failure;
    m_loading = false;
    notify();
}

void StudyCycleLibraryController::loadMore()
{
    // Refusing while a request runs keeps two pages from being asked at the same offset and listed
    // twice.
    if (!m_hasMore || m_loading || m_loadingMore)
        return;
    fireAndForget(nextPage(), "library next page");
}

QCoro::Task<> StudyCycleLibraryController::nextPage()
{
    // The number is read, not raised: a page belongs to the search on display and must not replace
    // it.
    const int s = m_sequence;
    const std::shared_ptr<bool> alive = m_alive;
    m_loadingMore = true;
    notify();
    auto searchCall = m_backend.search;
    try {
        // The offset is the number of rows held: with 40 listed, rows from 40 on are asked.
        LibraryPage page = co_await searchCall(request(int(m_items.size())));
        if (*alive && m_sequence == s) {
            m_items += page.items;
            m_hasMore = page.hasMore;
        }
    } catch (...) {
        // silent: hasMore stays set, so the next scroll near the end tries again
    }
    if (!*alive)
        co_return;
    // Cleared even when a newer search made this page useless; otherwise loadMore() would go on
    // refusing.
    m_loadingMore = false;
    notify();
}

QCoro::Task<LibraryItemDetail> StudyCycleLibraryController::loadDetail(const QString &id)
{
    auto detail = m_backend.detail;
    co_return co_await detail(id);
}

QCoro::Task<> StudyCycleLibraryController::removeItem(const QString &id)
{
    auto remove = m_backend.remove;
    co_await remove(id);
}

void StudyCycleLibraryController::dropItem(const QString &id)
{
    // Only the local list changes, so the next page's offset shrinks with it, from 20 to 19 for
    // one dropped row.
    m_items.removeIf([&](const LibraryItem &item) { return item.id == id; });
    notify();
}

void StudyCycleLibraryController::dispose()
{
    m_disposed = true;
    m_debounce.cancel();
}

} // namespace kelvra

#include "moc_study_cycle_library_controller.cpp"
