#pragma once
// The chat's two layouts and the scope through which its views learn which one holds:
// wide from 900 logical pixels of window width (900 included), compact below. A scope
// sits on a host widget; the views inside read it with AiLayoutScope::of and follow it
// with AiLayoutScope::listen, which calls back only when the layout really changes.

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace kelvra {

enum class AiLayout { compact, wide };

inline constexpr double kAiWideMinWidth = 900;

// AiLayoutX.
[[nodiscard]] constexpr bool isWide(AiLayout layout)
{
    return layout == AiLayout::wide;
}
[[nodiscard]] constexpr AiLayout aiLayoutForWidth(double windowWidth)
{
    return windowWidth >= kAiWideMinWidth ? AiLayout::wide : AiLayout::compact;
}

class AiLayoutScope : public QObject {
    Q_OBJECT
public:
    // The scope lives as a child of host and covers host's descendants.
    AiLayoutScope(QWidget *host, AiLayout layout);

    [[nodiscard]] AiLayout layout() const { return m_layout; }
    // Dependents hear changed() only when the layout differs from the one held.
    void setLayout(AiLayout layout);

    // The nearest scope around widget (widget itself included), or null.
    [[nodiscard]] static AiLayoutScope *nearest(const QWidget *widget);
    // The layout of the nearest scope; without one, the 900 rule on widget's window width.
    [[nodiscard]] static AiLayout of(const QWidget *widget);
    // Calls onChange with each new layout of the nearest scope while dependent lives; no
    // call without a scope.
    static void listen(QWidget *dependent, std::function<void(AiLayout)> onChange);

Q_SIGNALS:
    void changed(AiLayout layout);

private:
    AiLayout m_layout;
};

} // namespace kelvra
