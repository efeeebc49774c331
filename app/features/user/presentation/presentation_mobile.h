#pragma once
// The presentation below 900 logical pixels wide: the pages between a top bar (brand
// mark, "Pular") and a bottom bar (page dots, forward button), each feature page the
// stage over its copy, the closing page its compact panel with the dots centred below.

#include "features/user/presentation/presentation_layout.h"

namespace kelvra {

class PresentationForwardButton;
class PresentationPageIndicator;
class PresentationSkipButton;

class PresentationMobile : public PresentationLayout {
    Q_OBJECT
public:
    PresentationMobile(PresentationController *controller, PresentationActions actions, QWidget *parent = nullptr);

    [[nodiscard]] PresentationPageIndicator *dots() const { return m_dots; }
    [[nodiscard]] PresentationForwardButton *forwardButton() const { return m_forward; }
    [[nodiscard]] PresentationSkipButton *skipButton() const { return m_skip; }

protected:
    void buildPage(int index, QWidget *host, BuiltStage *stage) override;
    void follow() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QWidget *m_brand;
    PresentationSkipButton *m_skip;
    PresentationPageIndicator *m_dots;
    PresentationForwardButton *m_forward;
};

} // namespace kelvra
