#pragma once
// The one-time celebration of the AI tutor becoming available. show() starts the
// "triumph" sound (not awaited), records the celebration for the user before anything
// is shown (a dialog closed at once, or a context gone, still counts), then shows the
// body on the celebration card (430 wide from a 600-wide window) until it closes.
//
//        (( ✦ ))            pulsing sparkle, 96 × 96
//   KELVRA AI LIBERADO!     white → purple
//   [Nível 5 alcançado]
//   ▣ three perks, each a title over a line
//   [ Conversar agora ]     closes, then opens the chat
//        Depois             closes
//
// The items enter one after another over about 1.5 s.

#include "platform/ui/animation.h"
#include "platform/ui/icon_glyph.h"

#include <QCoroTask>
#include <QWidget>
#include <array>

namespace kelvra {

class CelebrationButton;

class AiUnlockDialog {
public:
    static QString title();
    // Completes when the dialog has closed.
    static QCoro::Task<> show(QWidget *context);
};

// The sparkle disc with a ring that swells and fades without end while shown.
class AiUnlockPulsingIcon : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 96;
    static constexpr auto kPulse = std::chrono::milliseconds(1600);
    explicit AiUnlockPulsingIcon(QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override { return {kSide, kSide}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ui::ValueAnimation m_pulse{0};
    ui::ValueAnimation m_pop{0};
    ui::ValueAnimation m_fade{0};
};

struct AiUnlockPerk {
    ui::IconRef icon;
    const char *title;
    const char *text;
};
[[nodiscard]] const std::array<AiUnlockPerk, 3> &aiUnlockPerks();

class AiUnlockBody : public QWidget {
    Q_OBJECT
public:
    explicit AiUnlockBody(QWidget *parent = nullptr);
    [[nodiscard]] CelebrationButton *chatButton() const { return m_chat; }
    [[nodiscard]] QWidget *laterButton() const { return m_later; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

private:
    CelebrationButton *m_chat;
    QWidget *m_later;
};

} // namespace kelvra
