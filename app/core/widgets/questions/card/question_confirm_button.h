#pragma once
// The button under the alternatives: "Confirmar Resposta" in the purple gradient with
// its glow once an alternative is chosen, a flat grey "Selecione uma alternativa" at
// 45 % before, a spinning ring in place of icon and text while the answer is sent. It
// reacts only with a selection and while nothing is being sent.
//
//   ╭──────────────────────────────────────────╮ full width, height 52, radius 14
//   │          ✓  Confirmar Resposta           │ icon 20, label 15 semibold
//   ╰──────────────────────────────────────────╯

#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

#include <QCoroTask>
#include <functional>

namespace kelvra {

class QuestionConfirmButton : public ui::Pressable {
    Q_OBJECT
public:
    using Confirm = std::function<QCoro::Task<>()>;

    QuestionConfirmButton(bool hasSelection, bool isLoading, Confirm onConfirm, QWidget *parent = nullptr);

    [[nodiscard]] bool reacts() const { return m_hasSelection && !m_isLoading; }
    [[nodiscard]] QString label() const;
    [[nodiscard]] QSize sizeHint() const override;

    static constexpr char kConfirm[] = "Confirmar Resposta";
    static constexpr char kChoose[] = "Selecione uma alternativa";
    static constexpr char kSending[] = "Enviando resposta";
    static constexpr qreal kIdleOpacity = 0.45;
    static constexpr int kHeight = 52;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void handleTap();

    bool m_hasSelection;
    bool m_isLoading;
    Confirm m_onConfirm;
    ui::ValueAnimation m_spin;
};

} // namespace kelvra
