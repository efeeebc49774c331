#pragma once
// The standard entrance of list items and cards: a 420 ms fade with a 16 px rise,
// staggered by position (60 ms each, at most 8 positions).

#include "core/widgets/single_child_host.h"

namespace kelvra {

class AppEntrance : public SingleChildHost {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 420;
    static constexpr int kStaggerMs = 60;
    static constexpr int kMaxIndex = 8;
    static constexpr int kRise = 16;

    AppEntrance(QWidget *child, int index, QWidget *parent = nullptr);
    [[nodiscard]] int delayMs() const;

protected:
    void showEvent(QShowEvent *event) override;
    [[nodiscard]] QSize sizeHint() const override;

private:
    int m_index;
    bool m_started = false;
};

} // namespace kelvra
