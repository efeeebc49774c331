#pragma once
// The streak celebration's frame on wide windows: a centred card with a faint accent
// gradient at the top, an accent border and glow, and a close button above the content.

#include "core/widgets/streak_celebration.h"

#include <QWidget>
#include <optional>

namespace kelvra {

class StreakCelebrationBody;

class StreakDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 440;

    StreakDialog(const StreakResult &result, std::optional<int> xpGained, bool forced, QWidget *parent = nullptr);
    [[nodiscard]] StreakCelebrationBody *body() const { return m_body; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    StreakCelebrationBody *m_body = nullptr;
};

} // namespace kelvra
