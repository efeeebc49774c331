#pragma once
// The celebration of a streak result. show() decides whether the result deserves one,
// clears the streak service's pending celebration, plays the effect, and opens the card:
// a centred dialog from a 700-wide window, a bottom sheet below (at most 460 wide when
// the window is wider than 600). The sheet frame is this view.

#include "core/user/streak/streak_result.h"

#include <QCoroTask>
#include <QWidget>
#include <optional>

namespace kelvra {

class StreakCelebrationBody;

class StreakSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDialogFrom = 700;
    static constexpr int kNarrowSheetUpTo = 600;
    static constexpr int kSheetMaxWidth = 460;

    // Completes when the card has closed, or at once when nothing is shown.
    static QCoro::Task<> show(QWidget *context, StreakResult result, bool forceShow = false,
                              std::optional<int> xpGained = std::nullopt);
    // The sheet's width limit in a window of this width (0: the whole width).
    [[nodiscard]] static int sheetMaxWidth(int windowWidth);

    StreakSheet(const StreakResult &result, std::optional<int> xpGained, bool forced, QWidget *parent = nullptr);
    [[nodiscard]] StreakCelebrationBody *body() const { return m_body; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static QCoro::Task<> showDialog(QWidget *context, StreakResult result, std::optional<int> xpGained, bool forced);
    static QCoro::Task<> showSheet(QWidget *context, StreakResult result, std::optional<int> xpGained, bool forced);

    StreakCelebrationBody *m_body = nullptr;
};

} // namespace kelvra
