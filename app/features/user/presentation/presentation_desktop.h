#pragma once
// The presentation from 900 logical pixels wide: a top bar with the brand mark and the
// skip button, the index rail (from a layout width of 1080), the pages with the copy
// beside its stage, each moving with its own parallax, and a footer with the keyboard
// hint, the position (without the rail) and the two round arrows.

#include "features/user/presentation/presentation_layout.h"

class QLabel;

namespace kelvra {

class PresentationArrowButton;
class PresentationIndexRail;
class PresentationSkipButton;
class StageText;

class PresentationDesktop : public PresentationLayout {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 1560;
    static constexpr int kRailFrom = 1080;

    PresentationDesktop(PresentationController *controller, PresentationActions actions, QWidget *parent = nullptr);

    [[nodiscard]] bool showsRail() const;
    [[nodiscard]] PresentationIndexRail *rail() const { return m_rail; }
    [[nodiscard]] PresentationArrowButton *backArrow() const { return m_back; }
    [[nodiscard]] PresentationArrowButton *forwardArrow() const { return m_forward; }
    [[nodiscard]] PresentationSkipButton *skipButton() const { return m_skip; }
    [[nodiscard]] StageText *positionText() const { return m_position; }

protected:
    void buildPage(int index, QWidget *host, BuiltStage *stage) override;
    void follow() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_frame;
    PresentationSkipButton *m_skip;
    PresentationIndexRail *m_rail;
    QWidget *m_railGap;
    StageText *m_position;
    PresentationArrowButton *m_back;
    PresentationArrowButton *m_forward;
};

} // namespace kelvra
