#pragma once
// The chip that ends a rail section holding more values than it shows: "+N" in a plain
// outlined pill; a tap runs the section's more action (the full filter).

#include "platform/ui/pressable.h"

#include <QPointer>

namespace kelvra {

class QuestionsDisplayNotifier;

class RailOverflowChip : public ui::Pressable {
    Q_OBJECT
public:
    RailOverflowChip(int hiddenCount, QuestionsDisplayNotifier *display, std::function<void()> more, QWidget *parent = nullptr);

    [[nodiscard]] QString text() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_hidden;
    QPointer<QuestionsDisplayNotifier> m_display;
};

} // namespace kelvra
