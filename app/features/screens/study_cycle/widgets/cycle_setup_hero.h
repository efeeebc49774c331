#pragma once
// The cycle home's guide for a student without a usable cycle: an empty wheel of twelve
// placeholder segments with a gold icon in its middle, a title and a text for the state,
// the three step chips ("Sua prova", "Seu tempo", "Estudar") joined by connectors, and the
// state's main button beside "Como funciona?". From 560 px of width the wheel (200 px)
// stands at the left with everything else aligned to the start at its right; below, the
// wheel (55 % of the width, 150..200 px) stands above and everything is centred. While
// the round is being built only the building texts and "Recarregar" show, without chips.

#include "core/utils/responsive.h"
#include "features/screens/study_cycle/models/study_cycle_enums.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_actions.h"

#include <QWidget>

class QBoxLayout;

namespace kelvra {

class CycleWheel;

struct CycleSetupHeroInput {
    StudyCycleSetupStep step = StudyCycleSetupStep::noGroup;
    bool building = false;
    CycleHomeActions::Action onCreateGroup{};
    CycleHomeActions::Action onAddContent{};
    CycleHomeActions::Action onSetWindows{};
    CycleHomeActions::Action onReload{};
    CycleHomeActions::Action onHowItWorks{};
};

struct CycleSetupTexts {
    QString title;
    QString text;
    QString button;
};

// A step chip: its number (1..3), label and whether it is done or the current one.
class CycleStepChip : public QWidget {
    Q_OBJECT
public:
    CycleStepChip(const Responsive &r, int number, const QString &label, bool done, bool active, QWidget *parent = nullptr);
    [[nodiscard]] bool isDone() const { return m_done; }
    [[nodiscard]] bool isActive() const { return m_active; }
    [[nodiscard]] QColor chipColor() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_number;
    bool m_done;
    bool m_active;
    qreal m_circle;
    QString m_text;
    QFont m_font;
    qreal m_iconSize;
};

class CycleSetupHero : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSideBySideFrom = 560;

    CycleSetupHero(const Responsive &r, CycleSetupHeroInput input, QWidget *parent = nullptr);

    [[nodiscard]] static CycleSetupTexts texts(StudyCycleSetupStep step, bool building);
    // 0 for noGroup and noSubject, 1 for noAvailability (what the chips count from).
    [[nodiscard]] static int currentStepIndex(StudyCycleSetupStep step);

    [[nodiscard]] bool wheelAtLeft() const { return m_sideBySide; }
    [[nodiscard]] CycleWheel *wheel() const { return m_wheel; }
    [[nodiscard]] QList<CycleStepChip *> chips() const { return m_chips; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange(bool sideBySide, int width);

    Responsive m_r;
    CycleSetupHeroInput m_input;
    CycleWheel *m_wheel = nullptr;
    QWidget *m_texts = nullptr;
    QBoxLayout *m_main = nullptr;
    QList<QWidget *> m_alignables;
    QList<CycleStepChip *> m_chips;
    QBoxLayout *m_chipRow = nullptr;
    QBoxLayout *m_buttonRow = nullptr;
    bool m_sideBySide = false;
    bool m_arranged = false;
    int m_wheelSize = 0;
};

} // namespace kelvra
