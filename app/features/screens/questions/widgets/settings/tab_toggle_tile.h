#pragma once
// A tab visibility tile ("Olimpíadas", "ENEM"): the tab's icon, its title over a
// subtitle, and a switch at the right end. A tile whose tab is the only one shown is
// locked: it fades to 45 %, takes no taps, shows the "not allowed" cursor and a lock with
// the tooltip "Pelo menos uma aba deve estar visível" in place of its switch. A tap on an
// unlocked tile or its switch asks for the negated visibility.
//
//   ╭──────────────────────────────────────────╮ radius 12, 180 ms
//   │ 🏆  Olimpíadas                      [━●] │ icon 20, title 16, switch 36 × 20
//   │     OBI, OBMEP, OBA e mais 3             │ subtitle 12
//   ╰──────────────────────────────────────────╯

#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

#include <functional>

namespace kelvra {

class MiniToggle;

class TabToggleTile : public ui::Pressable {
    Q_OBJECT
public:
    static constexpr char kLockTooltip[] = "Pelo menos uma aba deve estar visível";

    TabToggleTile(char32_t icon, QString title, QString subtitle, bool visible, bool otherVisible,
                  std::function<void(bool)> onChange, QWidget *parent = nullptr);

    void setVisibility(bool visible, bool otherVisible);
    [[nodiscard]] bool isShown() const { return m_visible; }
    [[nodiscard]] bool isLocked() const { return m_visible && !m_otherVisible; }
    [[nodiscard]] const QString &title() const { return m_title; }
    [[nodiscard]] MiniToggle *toggle() const { return m_toggle; }
    [[nodiscard]] QWidget *lock() const { return m_lock; }
    // The tile's opacity now: 1, or 0.45 while locked (fading between them).
    [[nodiscard]] double opacity() const { return m_opacity.value(); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyLock();

    char32_t m_icon;
    QString m_title;
    QString m_subtitle;
    bool m_visible;
    bool m_otherVisible;
    std::function<void(bool)> m_onChange;
    MiniToggle *m_toggle;
    QWidget *m_lock;
    ui::ValueAnimation m_shown;
    ui::ValueAnimation m_opacity;
};

} // namespace kelvra
