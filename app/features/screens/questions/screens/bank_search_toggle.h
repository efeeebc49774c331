#pragma once
// The app bar's search button on narrow windows: a search icon while the tab's search bar
// is closed, a close icon in the accent colour while it is open, the two cross-fading and
// scaling over 220 ms when the state changes.

#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

namespace kelvra {

class BankSearchToggle : public ui::Pressable {
    Q_OBJECT
public:
    static constexpr char kOpenTooltip[] = "Pesquisar";
    static constexpr char kCloseTooltip[] = "Fechar";

    explicit BankSearchToggle(bool open, QWidget *parent = nullptr);

    // Animates to the other icon when the state differs.
    void setOpen(bool open);
    [[nodiscard]] bool isOpen() const { return m_open; }
    // 0 shows the search icon, 1 the close icon.
    [[nodiscard]] double progress() const { return m_progress.value(); }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void describe();

    bool m_open;
    ui::ValueAnimation m_progress;
};

} // namespace kelvra
