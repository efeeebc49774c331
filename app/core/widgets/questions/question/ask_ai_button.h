#pragma once
// "Não entendi, explica": the pill that hands the question to the AI tutor.
//
//   ╭─────────────────────────────╮ radius pill, padding 14 × 8
//   │ ✦ Não entendi, explica      │ accent tint and border, icon 15, label 13
//   ╰─────────────────────────────╯

#include "platform/ui/pressable.h"

namespace kelvra {

class QuestionsDisplayNotifier;

class AskAiButton : public ui::Pressable {
    Q_OBJECT
public:
    AskAiButton(std::function<void()> action, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;

    static constexpr char kLabel[] = "Não entendi, explica";

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QuestionsDisplayNotifier &palette() const;
};

} // namespace kelvra
