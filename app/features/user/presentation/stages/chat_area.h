#pragma once
// The AI chat's conversation box: bubbles stacked from the bottom up, the student's at
// the right in purple, the tutor's at the left in a faint tile; a bubble still being
// typed ends in a cursor. Taller than the box, the top is cut off; it never scrolls.

#include "platform/ui/text_block.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <vector>

namespace kelvra::stage {

struct Bolha {
    QString text;
    bool mine = false;   // the student's
    bool typing = false; // still being typed: drawn with a trailing "|"
    bool operator==(const Bolha &) const = default;
};

class ChatArea : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 168;

    explicit ChatArea(QWidget *parent = nullptr);

    void setBubbles(const QList<Bolha> &bubbles);
    [[nodiscard]] const QList<Bolha> &bubbles() const { return m_bubbles; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<Bolha> m_bubbles;
    mutable std::vector<ui::TextBlock> m_blocks; // one per bubble, laid out per width
};

} // namespace kelvra::stage
