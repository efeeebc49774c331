#pragma once
// The rules a bank tab picks its look by, kept apart from the widgets: which of its six
// layouts shows, what fills the content area, what the list's last item shows, and how
// many list rows the loaded questions take. Both tabs follow them.

#include "core/services/questions/questions_display_settings.h"
#include "features/screens/questions/widgets/attach/question_attach_mode.h"

#include <QString>
#include <optional>

namespace kelvra {

enum class BankTabLayout {
    phoneList,      // a phone-width list of cards
    page,           // one question at a time (phones only)
    desktopList,    // one column, cards at most 960 wide
    grid,           // two columns, rows at most 1280 wide
    workspaceList,  // one column beside the filter rail
    workspaceGrid,  // two columns beside the filter rail
};

enum class BankTabContent { skeleton, error, empty, questions };

enum class BankListFooter { loadingMore, loadMoreError, blank, end };

struct BankTabRules {
    static constexpr int kWorkspaceWidth = 1100;  // of the tab's own width, desktop only
    static constexpr int kContentCap = 1280;      // search bar, chips and grid rows
    static constexpr int kCardCap = 960;          // single-column desktop cards
    static constexpr int kGridMargin = 24;        // each side of a desktop grid row
    static constexpr int kNextScrollPx = 600;
    static constexpr int kNextScrollMs = 400;
    static constexpr double kNextAlignment = 0.05;  // the target card 5 % down the viewport

    [[nodiscard]] static bool workspaceOn(bool desktop, int tabWidth);
    // workspaceColumns: what the workspace chose (1 or 2); read only with the workspace on.
    [[nodiscard]] static BankTabLayout layout(bool desktop, bool workspace, int workspaceColumns,
                                              bool desktopSingleColumn, QuestionsViewMode viewMode);
    // The first rule that matches: the skeleton while the first page loads, the error
    // while nothing is loaded, the empty state once loading ended with nothing; with
    // questions loaded the list stays, a reload included.
    [[nodiscard]] static BankTabContent content(bool loading, bool hasError, int loaded);
    [[nodiscard]] static BankListFooter footer(bool loadingMore, bool hasLoadMoreError, bool hasMore, int loaded);
    [[nodiscard]] static bool isGrid(BankTabLayout layout);
    // Rows that hold cards (the footer row not counted).
    [[nodiscard]] static int cardRows(BankTabLayout layout, int questions);
    // The accessible name of the layout's container.
    [[nodiscard]] static QString accessibleName(BankTabLayout layout);
    // Whatever else a card shows besides its answer, its next action and its attach strip
    // (source "olympiad" or "enem"): a card is rebuilt only when this or its answer changes.
    [[nodiscard]] static QString cardLook(bool withNext, const std::optional<QuestionAttachMode> &attach,
                                          const QString &source, const QString &id);
    // Two looks of one card that differ in the next action alone.
    [[nodiscard]] static bool onlyNextDiffers(const QString &from, const QString &to);
};

} // namespace kelvra
