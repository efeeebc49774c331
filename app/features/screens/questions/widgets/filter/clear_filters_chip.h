#pragma once
// The first chip of the active-filter bars: "Limpar" in the error red on a tint of it;
// the whole chip is tappable and clears the whole filter.

#include "platform/ui/pressable.h"

namespace kelvra {

class ClearFiltersChip : public ui::Pressable {
    Q_OBJECT
public:
    static constexpr char kLabel[] = "Limpar";

    explicit ClearFiltersChip(std::function<void()> clearAll, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kelvra
