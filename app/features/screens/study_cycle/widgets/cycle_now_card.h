#pragma once
// What to study next, with the one-tap actions on it: start it on the focus timer
// ("Estudar"/"Continuar"), register it as done without the timer ("Já fiz") or open its
// menu (postpone, more time, edit). Built from the home kit in a highlighted panel whose
// stripe is the block's group colour; every action goes through the actions table and is
// disabled while the table says busy. The card is stateless: the home builds it anew.

#include "core/utils/responsive.h"
#include "features/screens/study_cycle/models/cycle_home_data.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_actions.h"

#include <QWidget>
#include <optional>

class QHBoxLayout;
class QMenu;

namespace kelvra {

class CycleGhostButton;
class CycleStudyButton;

struct CycleNowCardInput {
    CycleNow now;
    CycleHomeActions actions;
    bool restDay = false;
    bool windowsOver = false;
    bool roomy = false;
    std::optional<QString> label; // a fixed header label in place of the kind's
};

class CycleNowCard : public QWidget {
    Q_OBJECT
public:
    CycleNowCard(const Responsive &r, CycleNowCardInput input, QWidget *parent = nullptr);

    [[nodiscard]] static QString headerLabel(const CycleNowCardInput &input);
    // The ahead hint; none with a fixed label or another kind.
    [[nodiscard]] static std::optional<QString> hint(const CycleNowCardInput &input);
    [[nodiscard]] static QString studyLabel(const StudyBlock &block);
    [[nodiscard]] bool buttonsAtEnd() const { return m_buttonsAtEnd; }
    [[nodiscard]] QMenu *moreMenu() const { return m_menu; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrangeButtons(bool atEnd);

    CycleNowCardInput m_input;
    QHBoxLayout *m_buttons = nullptr;
    CycleStudyButton *m_study = nullptr;
    CycleGhostButton *m_done = nullptr;
    QMenu *m_menu = nullptr;
    bool m_buttonsAtEnd = false;
    int m_studyMinWidth = 0;
};

} // namespace kelvra
