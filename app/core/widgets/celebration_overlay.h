#pragma once
// A one-shot celebration over a page: once the caller raises the celebrate flag, confetti
// across the top (not under reduced motion), the named effect, and the consumed callback
// so that the caller lowers the flag. It fires once per overlay; a later celebration
// needs a new one.

#include "core/widgets/single_child_host.h"

#include <functional>

namespace kelvra {

namespace ui {
class ConfettiEmitter;
}

class CelebrationOverlay : public SingleChildHost {
    Q_OBJECT
public:
    CelebrationOverlay(QWidget *child, bool celebrate, QString sound, std::function<void()> onConsumed,
                       QWidget *parent = nullptr);

    // A rebuild with a new flag.
    void setCelebrate(bool celebrate);
    [[nodiscard]] bool fired() const { return m_fired; }
    [[nodiscard]] ui::ConfettiEmitter *confetti() const { return m_confetti; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void maybeFire();

    bool m_celebrate;
    QString m_sound;
    std::function<void()> m_onConsumed;
    bool m_fired = false;
    ui::ConfettiEmitter *m_confetti = nullptr;
};

} // namespace kelvra
