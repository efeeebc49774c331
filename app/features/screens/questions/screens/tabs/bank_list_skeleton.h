#pragma once
// While a bank tab loads its first page: two still placeholder cards 14 px apart, each
// with the bars of a question card's tags, statement lines and options.
//
//   ╭───────────────────────────────╮ radius 16, cardBackground, 1-px borderSubtle
//   │ (▬▬▬▬) (▬▬▬) (▬▬)              │ pills 70/56/44 × 20, 6 apart
//   │ ▬▬▬▬▬▬▬▬▬▬▬▬▬▬▬▬▬▬▬▬▬▬▬▬▬▬    │ lines 100/92/60 % × 12, 8 apart
//   │ ▭ ▭ ▭ ▭                        │ options 34 high, 8 after each
//   ╰───────────────────────────────╯

#include "core/widgets/questions/shared/questions_themed_view.h"

namespace kelvra {

class BankListSkeleton : public QuestionsThemedView {
    Q_OBJECT
public:
    explicit BankListSkeleton(QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] static int cardHeight();

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kelvra
