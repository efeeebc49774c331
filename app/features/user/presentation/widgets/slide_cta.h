#pragma once
// The closing slide's panel: the brand badge, the title and body, centred, and the two
// ways on, "Criar conta grátis" (sign-up) and "Já tenho conta" (sign-in). No wider
// than its metric set allows.

#include "features/user/presentation/presentation_slide.h"

#include <QWidget>
#include <functional>

namespace kelvra {

class SlideCta : public QWidget {
    Q_OBJECT
public:
    SlideCta(const PresentationSlide &slide, std::function<void()> onSignup, std::function<void()> onSignIn, bool compact,
             QWidget *parent = nullptr);

    [[nodiscard]] int maximumPanelWidth() const { return m_maxWidth; }
    // As wide as it may be; the room narrows it.
    [[nodiscard]] QSize sizeHint() const override;

private:
    int m_maxWidth;
};

} // namespace kelvra
