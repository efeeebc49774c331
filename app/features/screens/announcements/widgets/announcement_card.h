#pragma once
// One announcement in the list: the picture (130 high, dropped when it fails), the title
// (bold when selected), the preview and a footer with the date and, for an action, its
// badge. Selected cards are tinted purple with a purple border, hovered ones take the
// raised surface; both changes fade over 180 ms. The whole card takes the tap.
//
//   ╭────────────────────────────────╮
//   │ [ picture 130 ]                │
//   │ Title, at most two lines       │
//   │ preview, grey, three lines …   │
//   │ ◷ há 3h              (⟶ Ver mais)│
//   ╰────────────────────────────────╯

#include "features/screens/announcements/models/announcement_model.h"
#include "platform/ui/animation.h"

#include <QWidget>
#include <functional>

namespace kelvra {

class AnnouncementActionBadge;
class CoverPicture;

namespace ui {
class TextBlockView;
}

class AnnouncementCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPictureHeight = 130;

    explicit AnnouncementCard(QWidget *parent = nullptr);

    void setRecord(const AnnouncementModel &record, bool selected);
    [[nodiscard]] const AnnouncementModel &record() const { return m_record; }
    [[nodiscard]] bool selected() const { return m_selected; }
    [[nodiscard]] bool hovered() const { return m_hovered; }
    [[nodiscard]] bool titleBold() const;
    [[nodiscard]] CoverPicture *picture() const { return m_picture; }
    [[nodiscard]] AnnouncementActionBadge *badge() const { return m_badge; }

    std::function<void(const AnnouncementModel &)> onTap;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    AnnouncementModel m_record;
    bool m_selected = false;
    bool m_hovered = false;
    bool m_pressed = false;
    CoverPicture *m_picture = nullptr;
    ui::TextBlockView *m_title = nullptr;
    ui::TextBlockView *m_preview = nullptr;
    ui::TextBlockView *m_date = nullptr;
    AnnouncementActionBadge *m_badge = nullptr;
    ui::ValueAnimation m_selection{0};
    ui::ValueAnimation m_hover{0};
};

} // namespace kelvra
