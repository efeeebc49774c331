#pragma once
// One session of the phone-width session list: the activity's tile, label and clock
// times, the Pomodoro badge, the minutes pill, up to four tags and the first line of the
// notes. Hover tints it, a press shrinks it a little, a release over it runs onTap.

#include "core/db/activity_item.h"
#include "core/db/timer_session_entry.h"
#include "platform/ui/animation.h"

#include <QWidget>
#include <functional>

namespace kelvra {

class SessionListItem : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxTags = 4;
    static constexpr qreal kPressedScale = 0.988;

    SessionListItem(TimerSessionEntry entry, std::function<void()> onTap, QWidget *parent = nullptr);

    void setEntry(TimerSessionEntry entry, std::function<void()> onTap);
    [[nodiscard]] const TimerSessionEntry &entry() const { return m_entry; }
    [[nodiscard]] bool hovered() const { return m_hovered; }
    [[nodiscard]] bool pressed() const { return m_pressed; }
    // The texts as painted.
    [[nodiscard]] QString durationText() const;
    [[nodiscard]] QString timeText() const;
    [[nodiscard]] QStringList tagChips() const;
    [[nodiscard]] QString moreTagsText() const; // «+1», or empty
    // Where the chips, then the «+n» text, fall in a row of that width: a chip that does
    // not fit its line opens the next one. Relative to the top left of the tags' block.
    struct TagPlacement {
        QList<QRectF> chips;
        QRectF more;
        qreal height = 0;
    };
    [[nodiscard]] TagPlacement tagPlacement(int width) const;
    [[nodiscard]] bool showsBadge() const;
    [[nodiscard]] bool showsNotes() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void refreshName();

    TimerSessionEntry m_entry;
    ActivityItem m_activity;
    std::function<void()> m_onTap;
    bool m_hovered = false;
    bool m_pressed = false;
    ui::ValueAnimation m_hover{0};
    ui::ValueAnimation m_press{0};
};

} // namespace kelvra
