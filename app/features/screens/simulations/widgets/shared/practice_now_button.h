#pragma once
// "Treinar agora": a full-width outlined red button that asks for a practice simulation
// and opens its room. While the request runs it shows a progress circle in place of its
// icon and takes no presses. Drawn in red whatever accent it is given.

#include <QAbstractButton>
#include <QColor>
#include <optional>

#include "platform/ui/animation.h"

namespace kelvra {

class PracticeNowController;

class PracticeNowButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr char kLabel[] = "Treinar agora";
    static constexpr qreal kIconSize = 16;
    static constexpr qreal kSpinnerSize = 14;
    static constexpr qreal kSpinnerStroke = 2;
    static constexpr double kBorderOpacity = 0.5;
    static constexpr qreal kBorderWidth = 1;

    // source: the hub's focus filter ("all" already turned into none).
    explicit PracticeNowButton(std::optional<QString> source, QColor accent = {}, QWidget *parent = nullptr);

    // As the controller last told: the look follows its signal.
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] PracticeNowController *controller() const { return m_controller; }
    [[nodiscard]] static QColor color();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void onBusy(bool busy);

    std::optional<QString> m_source;
    PracticeNowController *m_controller;
    ui::ValueAnimation m_spin{0};
    bool m_busy = false;
};

} // namespace kelvra
