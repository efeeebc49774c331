#pragma once
// The Today page's buttons and section heading, shared by the league tab:
// - TodayGhostButton: outlined, 40 high, the icon before the label; no action = disabled.
// - TodayPrimaryButton: gold fill, 48 high, dark label; no action = disabled; fill-width
//   takes the whole row, else it is as wide as its label.
//   Both draw dimmed while disabled either way (no action, or setEnabled(false)).
// - TodaySectionLabel: the title and, at the end, an optional small pressable action text.

#include "core/widgets/today_pressable.h"

#include <QColor>
#include <QWidget>
#include <functional>

namespace kelvra {

class TodayButtonFace;

class TodayButton : public TodayPressable {
    Q_OBJECT
public:
    void setLabel(const QString &label);
    [[nodiscard]] QString label() const;
    // The action; none disables the button.
    void setEnabledAction(std::function<void()> onTap);

protected:
    TodayButton(TodayButtonFace *face, std::function<void()> onTap, QWidget *parent);
    TodayButtonFace *m_face;
};

class TodayGhostButton : public TodayButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;
    TodayGhostButton(const QString &label, char32_t icon, std::function<void()> onTap, QWidget *parent = nullptr);
    // The outline and ink (the danger look of the league sheets recolours it).
    void setInk(const QColor &ink, const QColor &fill, const QColor &edge);
};

class TodayPrimaryButton : public TodayButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 48;
    TodayPrimaryButton(const QString &label, char32_t icon, std::function<void()> onTap, bool fillWidth,
                       QWidget *parent = nullptr);
};

class TodaySectionLabel : public QWidget {
    Q_OBJECT
public:
    TodaySectionLabel(const QString &title, const QString &actionLabel = {}, std::function<void()> onAction = {},
                      QWidget *parent = nullptr);
};

} // namespace kelvra
