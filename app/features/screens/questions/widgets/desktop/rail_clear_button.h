#pragma once
// "Limpar filtros" at the top of a filter rail: shown and tappable only while the filter
// holds something; otherwise it fades out over 160 ms and lets the pointer through, and
// keeps its place so the rail below it does not jump.

#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

#include <QPointer>

namespace kelvra {

class QuestionsDisplayNotifier;

class RailClearButton : public ui::Pressable {
    Q_OBJECT
public:
    static constexpr const char *kLabel = "Limpar filtros";

    RailClearButton(QuestionsDisplayNotifier *display, std::function<void()> clear, QWidget *parent = nullptr);

    void setActive(bool active);
    [[nodiscard]] bool isActive() const { return m_active; }
    [[nodiscard]] double opacity() const { return m_opacity.value(); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QuestionsDisplayNotifier> m_display;
    bool m_active = true;
    ui::ValueAnimation m_opacity{1};
};

} // namespace kelvra
