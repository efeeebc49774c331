#pragma once
// The collapsed workspace rail, 52 px wide: the open button (with the active filter count
// as its badge, disabled when the open rail cannot fit the window) above the label turned
// to read from bottom to top.

#include <QPointer>
#include <QWidget>
#include <functional>

namespace kelvra {

class QuestionsDisplayNotifier;
class RailIconButton;

namespace ui {
class QuarterTurnLabel;
}

class RailStrip : public QWidget {
    Q_OBJECT
public:
    RailStrip(const QString &label, char32_t icon, QuestionsDisplayNotifier *display, std::function<void()> toggle,
              QWidget *parent = nullptr);

    void setState(int activeCount, bool cannotFit);
    [[nodiscard]] RailIconButton *openButton() const { return m_open; }
    [[nodiscard]] ui::QuarterTurnLabel *label() const { return m_label; }

private:
    void apply();

    QString m_labelText;
    QPointer<QuestionsDisplayNotifier> m_display;
    std::function<void()> m_toggle;
    RailIconButton *m_open;
    ui::QuarterTurnLabel *m_label;
    int m_activeCount = 0;
    bool m_cannotFit = false;
};

} // namespace kelvra
