#pragma once
// Which of a row of tabs is selected, and the move between two of them. animateTo starts
// a 300 ms move: changed() fires at its start (indexIsChanging() true) and again at its
// end; animationValue() goes from the previous index to the new one meanwhile, each step
// announced by animationTicked() (for tab bar indicators). setIndex, and animateTo when
// motion is reduced, change at once with one changed().

#include "platform/ui/animation.h"

#include <QObject>

namespace kelvra::ui {

class TabSelection : public QObject {
    Q_OBJECT
public:
    TabSelection(int length, int initialIndex, QObject *parent = nullptr);
    // With a move of its own length in place of kDuration.
    TabSelection(int length, int initialIndex, std::chrono::milliseconds duration, QObject *parent = nullptr);

    [[nodiscard]] int length() const { return m_length; }
    [[nodiscard]] int index() const { return m_index; }
    [[nodiscard]] int previousIndex() const { return m_previous; }
    [[nodiscard]] bool indexIsChanging() const { return m_changing; }
    // The animated position, in tabs: previousIndex() … index() while a move runs.
    [[nodiscard]] double animationValue() const { return m_value.value(); }
    [[nodiscard]] std::chrono::milliseconds duration() const { return m_duration; }

    // Indexes outside 0 … length − 1, and the current index, are ignored.
    void animateTo(int index);
    void setIndex(int index);

    static constexpr std::chrono::milliseconds kDuration{300};

Q_SIGNALS:
    void changed();
    void animationTicked();

private:
    [[nodiscard]] bool accepts(int index) const;

    int m_length;
    std::chrono::milliseconds m_duration = kDuration;
    int m_index;
    int m_previous;
    bool m_changing = false;
    ValueAnimation m_value;
};

} // namespace kelvra::ui
