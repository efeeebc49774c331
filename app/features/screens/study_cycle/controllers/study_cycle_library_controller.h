#pragma once
// The state of one open library browser: the search text and filters, the listed items
// page by page, the counts per category, the loading flags and the last failure. It reaches
// the engine only through a LibraryBackend; typing is collapsed into one search 320 ms
// after the last change, and a sequence number drops replies that a newer search replaced.
// After dispose() nobody hears of it any more.

#include "features/screens/study_cycle/models/library_access.h"
#include "features/screens/study_cycle/models/library_item_detail.h"
#include "features/screens/study_cycle/models/library_page.h"
#include "features/screens/study_cycle/models/library_sort.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "platform/async/timer_source.h"

#include <QCoroTask>
#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

namespace kelvra {

struct LibraryBackend {
    std::function<QCoro::Task<LibraryPage>(StudyCycleLibrarySearch)> search;
    std::function<QCoro::Task<LibraryItemDetail>(QString)> detail;
    std::function<QCoro::Task<LibraryAccess>()> access;
    // Takes an item off the library (status "removed").
    std::function<QCoro::Task<>(QString)> remove;

    // The three operations of StudyCycleService::instance().
    [[nodiscard]] static LibraryBackend service();
};

class StudyCycleLibraryController : public QObject {
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;
    static constexpr std::chrono::milliseconds kDebounce{320};

    explicit StudyCycleLibraryController(LibraryBackend backend = LibraryBackend::service(),
                                         TimerSource &timers = TimerSource::system(), QObject *parent = nullptr);
    ~StudyCycleLibraryController() override;

    [[nodiscard]] const QString &query() const { return m_query; }
    [[nodiscard]] std::optional<LibraryCategory> category() const { return m_category; }
    [[nodiscard]] const std::optional<QString> &tag() const { return m_tag; }
    [[nodiscard]] bool verifiedOnly() const { return m_verifiedOnly; }
    [[nodiscard]] LibrarySort sort() const { return m_sort; }
    [[nodiscard]] const QList<LibraryItem> &items() const { return m_items; }
    [[nodiscard]] const QMap<LibraryCategory, int> &counts() const { return m_counts; }
    [[nodiscard]] bool hasMore() const { return m_hasMore; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool loadingMore() const { return m_loadingMore; }
    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }
    [[nodiscard]] int sequence() const { return m_sequence; }
    [[nodiscard]] bool hasFilters() const;
    [[nodiscard]] int totalCount() const;

    // The access read (not awaited), then the first search.
    QCoro::Task<> start();
    void setQuery(const QString &text);
    void setCategory(std::optional<LibraryCategory> category);
    void setTag(std::optional<QString> tag);
    void setVerifiedOnly(bool on);
    void setSort(LibrarySort sort);
    void clearFilters();
    void refresh();
    void loadMore();
    // The backend's detail read, unchanged; its failure reaches the caller.
    [[nodiscard]] QCoro::Task<LibraryItemDetail> loadDetail(const QString &id);
    void dropItem(const QString &id);
    // The backend's removal, unchanged; its failure reaches the caller.
    [[nodiscard]] QCoro::Task<> removeItem(const QString &id);
    void dispose();
    [[nodiscard]] bool disposed() const { return m_disposed; }

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> search();
    QCoro::Task<> nextPage();
    QCoro::Task<> loadAccess();
    [[nodiscard]] StudyCycleLibrarySearch request(int offset) const;
    void notify();

    LibraryBackend m_backend;
    TimerSource &m_timers;
    TimerSlot m_debounce;
    QString m_query;
    std::optional<LibraryCategory> m_category;
    std::optional<QString> m_tag;
    bool m_verifiedOnly = false;
    LibrarySort m_sort = LibrarySort::popular;
    QList<LibraryItem> m_items;
    QMap<LibraryCategory, int> m_counts;
    bool m_hasMore = false;
    bool m_loading = false;
    bool m_loadingMore = false;
    std::optional<QString> m_error;
    int m_sequence = 0;
    bool m_disposed = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kelvra
