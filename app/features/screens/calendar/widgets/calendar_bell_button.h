#pragma once
// The reminder bell of the calendar views (card, detail top bar, detail sheet): a square
// that takes its own taps and shows the ringing bell on a tint of the event's colour
// while reminders are on, the plain bell in grey while they are off. The box's colours
// ease over lookDuration; the glyph change scales and fades when glyphSwap is set.
// Announced as a check box named by what a tap does.

#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"
#include "platform/ui/tokens.h"

#include <QColor>

namespace kelvra {

struct CalendarBellStyle {
    int size = 34;
    qreal radius = ui::radius::Px10;
    qreal glyphPx = 15;
    qreal onFillAlpha = 0.16;   // of the accent
    qreal onBorderAlpha = 0.28; // of the accent
    QColor offFill = ui::withAlpha(ui::color::TextPrimary, 0.04);
    QColor offBorder = ui::withAlpha(ui::color::Hairline, 0.9);
    QColor offGlyph = ui::color::TextBody;
    std::chrono::milliseconds lookDuration = ui::duration::Ms150;
    bool glyphSwap = false;     // 200 ms scale and fade between the two bells
    bool tooltip = false;       // "Desativar notificações" / "Ativar notificações"
};

class CalendarBellButton : public ui::Pressable {
    Q_OBJECT
public:
    static constexpr char32_t kBellOn = 0xE224;  // bell-ring
    static constexpr char32_t kBellOff = 0xE059; // bell

    CalendarBellButton(const CalendarBellStyle &style, bool on, const QColor &accent, std::function<void()> onTap,
                       QWidget *parent = nullptr);

    [[nodiscard]] bool isOn() const { return m_on; }
    void setOn(bool on);
    [[nodiscard]] QSize sizeHint() const override { return {m_style.size, m_style.size}; }
    // The text a tap would carry out ("Desativar notificações" while on).
    [[nodiscard]] QString actionText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Look {
        QColor fill;
        QColor border;
    };
    [[nodiscard]] Look target() const;
    void refreshTexts();

    CalendarBellStyle m_style;
    bool m_on;
    QColor m_accent;
    Look m_from;
    ui::ValueAnimation m_look{1};
    ui::ValueAnimation m_swap{1};
};

} // namespace kelvra
