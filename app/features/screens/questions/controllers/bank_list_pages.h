#pragma once
// The question list of a bank tab, page by page: the rows loaded so far, the loading and
// error flags of the first page and of the next one, and the generation that tells the
// reply of a load the filter or search has since replaced from the current one.
//
// The owner asks its repository for the page itself; this holds what it does before the
// request and with the reply.

#include "features/screens/questions/controllers/bank_parts.h"

#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

template<typename Model>
struct BankListPages {
    QList<Model> questions;
    bool isLoading = false;
    bool isLoadingMore = false;
    bool hasMore = true;
    std::optional<QString> error;
    std::optional<QString> loadMoreError;
    int page = 0;
    int generation = 0;

    // A first page is asked for: replies to earlier loads are stale from now on.
    int beginFirst()
    {
        isLoading = true;
        error.reset();
        return ++generation;
    }

    // The first page arrived (fetched) or failed (failure): the list starts again from it.
    template<typename IdOf>
    void settleFirst(const std::optional<QList<Model>> &fetched, const QString &failure, int pageSize, IdOf idOf)
    {
        if (fetched) {
            page = 0;
            questions = appendUnseen(QList<Model>(), *fetched, idOf);
            hasMore = fetched->size() >= pageSize;
        } else {
            questions.clear();
            hasMore = false;
            error = failure;
        }
        isLoading = false;
        isLoadingMore = false;
        loadMoreError.reset();
    }

    [[nodiscard]] bool canLoadMore() const { return !isLoadingMore && !isLoading && hasMore; }

    void beginMore()
    {
        isLoadingMore = true;
        loadMoreError.reset();
    }

    // The next page arrived or failed: its unseen rows go after the loaded ones; an empty
    // page ends the list, a failure keeps it as it was with the error to retry from.
    template<typename IdOf>
    void settleMore(const std::optional<QList<Model>> &fetched, const QString &failure, int pageSize, IdOf idOf)
    {
        if (!fetched) {
            loadMoreError = failure;
        } else if (fetched->isEmpty()) {
            hasMore = false;
        } else {
            ++page;
            questions = appendUnseen(questions, *fetched, idOf);
            hasMore = fetched->size() >= pageSize;
        }
        isLoadingMore = false;
    }
};

} // namespace kelvra
