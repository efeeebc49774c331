#pragma once
// The small button that strikes an alternative out or takes the strike back. A tap on it
// only strikes; it never selects the alternative around it.

#include "platform/ui/pressable.h"

namespace kelvra {

class StrikeButton : public ui::Pressable {
    Q_OBJECT
public:
    StrikeButton(bool struck, QColor idleColor, QWidget *parent = nullptr);

    [[nodiscard]] bool struck() const { return m_struck; }
    [[nodiscard]] QSize sizeHint() const override;

    static constexpr int kSide = 28;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_struck;
    QColor m_idle;
};

} // namespace kelvra
