#pragma once
// The orange pill a settings tile carries while a change must wait: a clock and the days
// left, "1 dia" or "N dias".
//
//   (◷ 3 dias)

#include <QWidget>

namespace kelvra {

class ConfigCooldownBadge : public QWidget {
    Q_OBJECT
public:
    explicit ConfigCooldownBadge(int days, QWidget *parent = nullptr);

    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] static QString textFor(int days);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

} // namespace kelvra
