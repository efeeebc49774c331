#pragma once
// The painted parts of the next-step card: its face (the tinted gradient and border
// behind the content, read from the card's hover progress) and the call to action (a
// spinner, a pill with the button text and an arrow, or a chevron).
//
//   face:  border step colour at 0.34 → 0.55, fill blend(surface, step, 0.14 → 0.2) ─▶ surface
//   pill:  ( Texto → )  radius 999, 16 × 11 inside, fill step colour at 0.92 → 1

#include "features/user/profile/widgets/pulse/next_step_card.h"

#include <QWidget>
#include <functional>

namespace kelvra {

class NextStepFace : public QWidget {
    Q_OBJECT
public:
    NextStepFace(std::function<QColor()> border, std::function<QColor()> fill, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<QColor()> m_border;
    std::function<QColor()> m_fill;
};

class NextStepCta : public QWidget {
    Q_OBJECT
public:
    NextStepCta(const ProfileNextStep &step, QWidget *parent = nullptr);
    void setKind(NextStepCtaKind kind);
    [[nodiscard]] NextStepCtaKind kind() const { return m_kind; }
    void setHover(double hover);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ProfileNextStep m_step;
    NextStepCtaKind m_kind = NextStepCtaKind::pill;
    double m_hover = 0;
    QWidget *m_spinner = nullptr;
};

} // namespace kelvra
