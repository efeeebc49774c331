#pragma once
// The streak celebration's frame on wide windows: a centred card with a faint accent
// gradient at the top, an accent border, an accent glow and a drop shadow, and a close
// button above the content. The widget is larger than the card by the room the glow and
// the shadow need, so they fade out inside it and no square edge shows.

#include "core/widgets/streak_celebration.h"

#include <QMargins>
#include <QWidget>
#include <optional>

namespace kelvra {

class StreakCelebrationBody;

class StreakDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 440;

    // The room around the card for its glow and shadow.
    [[nodiscard]] static QMargins shadowRoom();

    StreakDialog(const StreakResult &result, std::optional<int> xpGained, bool forced, QWidget *parent = nullptr);
    [[nodiscard]] StreakCelebrationBody *body() const { return m_body; }
    // The card inside the shadow room.
    [[nodiscard]] QRect cardRect() const { return rect().marginsRemoved(shadowRoom()); }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    StreakCelebrationBody *m_body = nullptr;
};

} // namespace kelvra
