#pragma once
// One of the six boxes of a join code: the character it holds (none yet), filled (a
// faint purple fill), active (the box the next character goes into: a 2 px gold border
// and a soft gold glow), hovered (a faint purple border when not active), else a grey
// border. The character is white, extra bold and monospaced; the look eases over 180 ms.

#include "features/screens/simulations/widgets/config/config_tappable.h"

namespace kelvra {

struct JoinCodeBoxState {
    QString character;
    bool active = false;
    bool filled = false;
    friend bool operator==(const JoinCodeBoxState &, const JoinCodeBoxState &) = default;
};

class JoinCodeBox : public ConfigTappable {
    Q_OBJECT
public:
    explicit JoinCodeBox(QWidget *parent = nullptr);

    void setState(const JoinCodeBoxState &state);
    [[nodiscard]] const JoinCodeBoxState &state() const { return m_state; }
    void setBoxSize(QSize size);

    [[nodiscard]] QSize sizeHint() const override { return m_size; }
    [[nodiscard]] QSize minimumSizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    JoinCodeBoxState m_state;
    QSize m_size{52, 64};
};

} // namespace kelvra
