#pragma once
// The mock exam an assistant reply proposes.
//
//   ╭ gold border when ready, grey otherwise ─────────────────╮
//   │ [✦] Title 14 bold                              (Pronto) │  header on a faint gold tint
//   │     Banco de questões                                    │
//   ├──────────────────────────────────────────────────────────┤
//   │ Summary 14                                               │
//   │ (10 questões) (Física) (Cinemática) (OBF) (Médio) (Individual)
//   │ ╭ ? Ainda preciso saber: a, b ╮                          │
//   │ [       ✦ Criar simulado        ]   ready and an action  │
//   ╰──────────────────────────────────────────────────────────╯
//
// Ready and missing items come from the reply's SimulationState when it has one (even an
// empty list), else from the draft.

#include "core/models/ai_reply_records.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

class AiPill;

// "Fácil", "Médio", "Difícil" for easy, medium and hard in any case; another value in
// lower case; none for an absent or empty value.
[[nodiscard]] std::optional<QString> aiDifficultyLabel(const std::optional<QString> &difficulty);
[[nodiscard]] bool aiDraftReady(const SimulationDraft &draft, const std::optional<SimulationState> &state);
[[nodiscard]] QStringList aiDraftMissing(const SimulationDraft &draft, const std::optional<SimulationState> &state);
// The meta chips' texts in order.
[[nodiscard]] QStringList aiDraftChipTexts(const SimulationDraft &draft);

class AiSimulationDraftCard : public QWidget {
    Q_OBJECT
public:
    AiSimulationDraftCard(SimulationDraft draft, std::optional<SimulationState> state, bool isCreatingSimulation,
                          std::function<void()> onCreateSimulation, QWidget *parent = nullptr);

    [[nodiscard]] bool isReady() const { return m_ready; }
    [[nodiscard]] QList<AiPill *> metaChips() const { return m_chips; }
    // The create button, or null when the card shows none.
    [[nodiscard]] QWidget *createButton() const { return m_button; }
    [[nodiscard]] QWidget *missingBox() const { return m_missing; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    SimulationDraft m_draft;
    bool m_ready;
    QWidget *m_header = nullptr;
    QList<AiPill *> m_chips;
    QWidget *m_button = nullptr;
    QWidget *m_missing = nullptr;
};

} // namespace kelvra
