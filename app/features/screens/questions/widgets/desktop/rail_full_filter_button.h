#pragma once
// "Todos os filtros" at the foot of a filter rail, across its width: opens the tab's full
// filter (the olympiad dialog or the ENEM sheet), where the groups the rail leaves out are.

#include "platform/ui/pressable.h"

#include <QPointer>

namespace kelvra {

class QuestionsDisplayNotifier;

class RailFullFilterButton : public ui::Pressable {
    Q_OBJECT
public:
    static constexpr const char *kLabel = "Todos os filtros";

    RailFullFilterButton(QuestionsDisplayNotifier *display, std::function<void()> open, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QPointer<QuestionsDisplayNotifier> m_display;
    bool m_hovered = false;
};

} // namespace kelvra
