#pragma once
// The review chip on an exam question card: "Revisar" in orange while flagged, a quiet
// "Revisar?" otherwise; changes ease over 160 ms. Without a tap action (the exam is being
// handed in or over) it shows the normal pointer and ignores taps.

#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

#include <QColor>

namespace kelvra {

class ExamFlagButton : public ui::Pressable {
    Q_OBJECT
public:
    // idle: the label's colour and the border while not flagged (the theme's tertiary text
    // and subtle border).
    ExamFlagButton(bool flagged, std::function<void()> onTap, QColor idleText, QColor idleBorder, QWidget *parent = nullptr);

    // The state again, in place: the look eases to it.
    void setState(bool flagged, std::function<void()> onTap);
    // The theme's colours again (the theme changed while the card stayed).
    void setIdleColors(const QColor &idleText, const QColor &idleBorder);
    [[nodiscard]] bool isFlagged() const { return m_flagged; }
    [[nodiscard]] bool isTappable() const { return bool(onPressed); }
    [[nodiscard]] QString label() const;
    [[nodiscard]] const QColor &idleTextColor() const { return m_idleText; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyTap();

    bool m_flagged;
    QColor m_idleText;
    QColor m_idleBorder;
    ui::ValueAnimation m_look;
};

} // namespace kelvra
