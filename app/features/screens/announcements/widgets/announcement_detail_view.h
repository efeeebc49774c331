#pragma once
// One announcement in full: an optional grab handle, the picture (200 high; square
// corners under the handle, else 16 on its top corners; dropped when it fails), the title,
// the date, a divider, the Markdown body (base size 15) and, for an action, the purple
// action button. Inside a bouncing scroll when asked. The view carries the record it was
// made with; the screen decides what the action does (actionPressed).
//
//   ═══                       (grab handle)
//   [ picture 200 ]
//   Title 22 bold
//   ◷ há 3h
//   ─────────────
//   Markdown body …
//   [ ⟶ Ver mais            ]

#include "features/screens/announcements/models/announcement_model.h"

#include <QWidget>

class QScrollArea;

namespace kelvra {

class AnnouncementMarkdownBody;
class CoverPicture;
class FilledActionButton;

class AnnouncementDetailView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPictureHeight = 200;

    AnnouncementDetailView(AnnouncementModel record, bool grabHandle, bool scrolling, int sideInset, QWidget *parent = nullptr);

    [[nodiscard]] const AnnouncementModel &record() const { return m_record; }
    [[nodiscard]] AnnouncementMarkdownBody *body() const { return m_body; }
    [[nodiscard]] FilledActionButton *actionButton() const { return m_action; }
    [[nodiscard]] CoverPicture *picture() const { return m_picture; }
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

Q_SIGNALS:
    void actionPressed(const AnnouncementModel &record);

private:
    AnnouncementModel m_record;
    QWidget *m_column = nullptr;
    QScrollArea *m_scroll = nullptr;
    AnnouncementMarkdownBody *m_body = nullptr;
    FilledActionButton *m_action = nullptr;
    CoverPicture *m_picture = nullptr;
};

} // namespace kelvra
