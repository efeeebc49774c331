#pragma once
// The small gold pill of an announcement's action: a link icon and "Abrir link", or an
// arrow and "Ver mais". The same texts and icons label the detail view's action button.

#include "features/screens/announcements/models/announcement_model.h"
#include "platform/ui/text_block.h"

#include <QWidget>

namespace kelvra {

[[nodiscard]] QString announcementActionLabel(AnnouncementActionType type);
[[nodiscard]] char32_t announcementActionIcon(AnnouncementActionType type);

class AnnouncementActionBadge : public QWidget {
    Q_OBJECT
public:
    explicit AnnouncementActionBadge(QWidget *parent = nullptr);

    void setType(AnnouncementActionType type);
    [[nodiscard]] QString text() const { return m_label.text(); }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AnnouncementActionType m_type = AnnouncementActionType::noAction;
    mutable ui::TextBlock m_label;
};

} // namespace kelvra
