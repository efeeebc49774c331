#pragma once
// A place in a league layout whose view is made again from each snapshot: it keeps its
// spot (and its entrance, played once) while its content changes; an empty slot takes
// no room.

#include "core/motion/app_entrance.h"

#include <QPointer>
#include <QWidget>

namespace kelvra {

class LigaSlot : public QWidget {
    Q_OBJECT
public:
    // A wrapper with this property set shows and hides with the slot.
    static constexpr const char *kFollowsSlot = "ligaFollowsSlot";

    explicit LigaSlot(QWidget *parent = nullptr);
    // Takes the view (null empties the slot); the previous one is deleted.
    void setContent(QWidget *content);
    [[nodiscard]] QWidget *content() const { return m_content; }

private:
    QPointer<QWidget> m_content;
};

// An entrance that hands on its child's height for a width, for columns of wrapping text.
class LigaEntrance : public AppEntrance {
    Q_OBJECT
public:
    LigaEntrance(QWidget *child, int order, QWidget *parent = nullptr);
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
};

} // namespace kelvra
