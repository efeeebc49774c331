#pragma once
// The change of the study cycle that an assistant reply proposes.
//
//   ╭ purple border ───────────────────────────────────╮
//   │ ⟳ Nova disponibilidade                  (Pronto) │  "Pronto" when it can apply
//   │ Rationale 12                                      │
//   │ (Grupo) (3 matérias) (12 conteúdos) (2 ajustes)   │
//   │ Falta: a, b                                       │
//   │ [      ✎ Revisar e aplicar       ]                │  only when it can apply
//   ╰──────────────────────────────────────────────────╯
//
// Spacings scale with Responsive's factor, texts with Responsive::text and icons with
// Responsive::icon, all read from the window the card is built for.

#include "core/models/study_cycle_plan.h"

#include <QStringList>
#include <QWidget>
#include <functional>

namespace kelvra {

class AiPill;

// The chips' texts in order: the group's label, "<n> matérias", "<n> conteúdos",
// "<n> ajustes" (the plural after every count).
[[nodiscard]] QStringList aiPlanChipTexts(const StudyCyclePlan &plan);

class AiStudyCyclePlanCard : public QWidget {
    Q_OBJECT
public:
    // context: the widget whose window sets the scale (the bubble the card goes into).
    AiStudyCyclePlanCard(StudyCyclePlan plan, std::function<void()> onReviewCyclePlan, const QWidget *context,
                         QWidget *parent = nullptr);

    [[nodiscard]] QList<AiPill *> chips() const { return m_chips; }
    [[nodiscard]] QWidget *reviewButton() const { return m_button; }
    [[nodiscard]] QWidget *readyBadge() const { return m_ready; }
    [[nodiscard]] QWidget *missingLine() const { return m_missing; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StudyCyclePlan m_plan;
    QList<AiPill *> m_chips;
    QWidget *m_button = nullptr;
    QWidget *m_ready = nullptr;
    QWidget *m_missing = nullptr;
};

} // namespace kelvra
