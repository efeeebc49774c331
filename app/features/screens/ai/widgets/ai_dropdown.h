#pragma once
// The chat's small anchored menu. A caller names the anchor, the preferred side and the
// menu's rows; the menu opens on the anchor's window layer over a clear barrier, flips
// to the other side when it does not fit (AiDropdownLayout), and completes with the value
// a row's handler closes it with. Escape, a tap outside, a close without value and a
// missing anchor (or one without size) all give none.
//
// Rows never close the menu themselves: each handler calls menu.pop(value) first and
// then acts, so the caller's action runs after the menu has started to close.

#include "features/screens/ai/widgets/ai_dropdown_item.h"
#include "features/screens/ai/widgets/ai_dropdown_layout.h"
#include "platform/ui/animation.h"
#include "platform/ui/modal_route.h"

#include <QCoroTask>
#include <QVariant>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace kelvra {

namespace ui {
class TransitionEffect;
}

// The column of rows inside the menu's card.
class AiDropdownMenu : public QWidget {
    Q_OBJECT
public:
    explicit AiDropdownMenu(QWidget *parent = nullptr);

    AiDropdownItem *addItem(AiDropdownItemSpec spec);
    void addDivider();
    void addWidget(QWidget *row);
    // Closes the menu with value (none when empty); later calls are ignored.
    void pop(const QVariant &value = {});

    [[nodiscard]] QList<AiDropdownItem *> items() const;

private:
    QVBoxLayout *m_column;
};

struct AiDropdownOptions {
    double width = 268;
    AiDropdownAlignment anchorAlignment = AiDropdownAlignment::centerLeft;
};

class AiDropdown {
public:
    using Builder = std::function<void(AiDropdownMenu &menu)>;

    // The menu's result: the value of the row that closed it, or an empty QVariant.
    static QCoro::Task<QVariant> show(QWidget *anchor, Builder builder, AiDropdownSide side,
                                      AiDropdownOptions options = {});

    template <typename T>
    static QCoro::Task<std::optional<T>> showFor(QWidget *anchor, Builder builder, AiDropdownSide side,
                                                 AiDropdownOptions options = {})
    {
        // The builder goes as a named value, never a temporary made inside co_await (GCC 12
        // may destroy such a temporary twice).
        const QVariant value = co_await show(anchor, builder, side, options);
        if (!value.isValid() || !value.canConvert<T>())
            co_return std::nullopt;
        co_return value.value<T>();
    }

    static constexpr auto kOpenDuration = std::chrono::milliseconds(150);
    static constexpr auto kCloseDuration = std::chrono::milliseconds(110);
    static constexpr double kScaleFrom = 0.96;
};

// The route that shows one menu; public for tests.
class AiDropdownRoute : public ui::ModalRoute {
    Q_OBJECT
public:
    AiDropdownRoute(QWidget *anchor, QWidget *surface, AiDropdownLayout layout);
    void open();

    [[nodiscard]] const AiDropdownLayout &placement() const { return m_layout; }
    // The card's rectangle in the route's coordinates (the surface less its shadow).
    [[nodiscard]] QRect cardGeometry() const;
    // The point of the card the entrance scales from, as a fraction of its size.
    [[nodiscard]] QPointF scaleOrigin() const;

protected:
    void layoutContent() override;
    void playEnter(ui::Animated animated) override;
    void playExit(ui::Animated animated) override;

private:
    void applyTransition();

    AiDropdownLayout m_layout;
    QMarginsF m_shadow;
    ui::ValueAnimation m_progress{0};
    QPointer<ui::TransitionEffect> m_effect;
};

} // namespace kelvra
