#pragma once
// The reduced-motion switch. Every duration of the kit passes through duration(): when
// the user asked for less motion it becomes zero, and a zero duration jumps to the end.

#include <QObject>
#include <chrono>

namespace kelvra::ui {

// Passed to every show, hide and toggle call: Yes plays the transition, No jumps to it.
enum class Animated { No, Yes };

class Motion : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] static Motion &instance();

    // Set by the app from the system's accessibility setting (and by tests). Turning it
    // on makes running animations jump to their ends.
    static void setReduced(bool reduced);
    [[nodiscard]] static bool reduced();
    // Zero when motion is reduced, else the given duration.
    [[nodiscard]] static std::chrono::milliseconds duration(std::chrono::milliseconds ms);
    // The duration an animation really runs for: zero for Animated::No as well.
    [[nodiscard]] static std::chrono::milliseconds duration(std::chrono::milliseconds ms, Animated animated);

Q_SIGNALS:
    void changed(bool reduced);

private:
    Motion() = default;
    bool m_reduced = false;
};

// Sets reduced motion for one scope (a test case) and restores the previous setting.
class ScopedReducedMotion {
public:
    explicit ScopedReducedMotion(bool reduced = true) : m_previous(Motion::reduced()) { Motion::setReduced(reduced); }
    ~ScopedReducedMotion() { Motion::setReduced(m_previous); }
    ScopedReducedMotion(const ScopedReducedMotion &) = delete;
    ScopedReducedMotion &operator=(const ScopedReducedMotion &) = delete;

private:
    bool m_previous;
};

} // namespace kelvra::ui
