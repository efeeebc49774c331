#pragma once
// The exam screen's arithmetic, apart from its widgets: whether a stored copy of a room
// can open the exam, the seconds before the start, how much of a question card the
// student is looking at, and where the screen goes after the hand-in.

#include "core/models/simulation_question.h"
#include "features/screens/simulations/models/simulation_question_cache_meta.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

// How the exam shows its questions: one at a time (narrow windows only), a list, or two
// columns (wide windows only).
enum class ExamQuestionsLayout { page, list, grid };

struct ExamLayoutChoice {
    bool wide = false;
    ExamQuestionsLayout questions = ExamQuestionsLayout::list;
    // The grid was asked for but the width beside the panel is too small for it.
    bool narrowGridNotice = false;
    // The width the questions have beside the side panel (the window's when narrow).
    int contentWidth = 0;
    friend bool operator==(const ExamLayoutChoice &, const ExamLayoutChoice &) = default;
};

struct ExamScreenRules {
    static constexpr int kWideLayout = 1024;
    static constexpr int kGridMinContent = 820;
    static constexpr int kPanelWidth = 260;
    static constexpr int kPanelHandle = 22;
    // The layout for a window width and the display settings; the panel takes its handle
    // and, expanded, its 260 px from the wide layout's content.
    [[nodiscard]] static ExamLayoutChoice chooseLayout(int windowWidth, bool pageMode, bool singleColumn, bool panelExpanded);
    // Two columns of at least 380 px fit: (min(W, 1280) − 60) / 2 ≥ 380.
    [[nodiscard]] static bool gridFits(int contentWidth);
    // Some question with alternatives whose every alternative has neither text nor image:
    // the stored copy was written by a build that lost them.
    [[nodiscard]] static bool isDamagedCache(const QList<SimulationQuestion> &questions);
    // A stored copy opens the exam only with questions and a meta that knows the start
    // and the member limit.
    [[nodiscard]] static bool cacheUsable(const QList<SimulationQuestion> &questions,
                                          const std::optional<SimulationQuestionCacheMeta> &meta);
    // Whole seconds up to the start, rounded up (1.2 s gives 2); 0 without a start or
    // once it has passed.
    [[nodiscard]] static int secondsUntilStart(const std::optional<QDateTime> &startedAt, const QDateTime &now);
    // The share of a card (top y, height h) seen in a viewport (top t, height vh), weighted
    // by the distance of the card's centre from a line 35 % down the viewport: 1 for a
    // card wholly seen (or filling the viewport) on that line; 0 when nothing is seen.
    [[nodiscard]] static double visibleShare(double y, double h, double t, double vh);
    // Where attempt number `attempt` (1 for the first) of leaving after the hand-in goes:
    // the results or the waiting room, and "/simulations" then "/hoje" once the screen
    // has not gone after three attempts or the target is already the current location.
    [[nodiscard]] static QString navigationTarget(const QString &roomId, bool resultsReady, const QString &currentLocation,
                                                  int attempt);
};

} // namespace kelvra
