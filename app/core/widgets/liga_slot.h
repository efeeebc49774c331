#pragma once
// A place in a league layout whose view is made again from each snapshot: it keeps its
// spot (and its entrance, played once) while its content changes; an empty slot takes
// no room.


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

// The staged entrance of AppEntrance (fading in and rising 16 px over 420 ms, order × 60 ms
// late, at once under reduced motion, once per view) around a child that stays in a real
// layout, so its height for a width and its minimum reach the column.
class LigaEntrance : public QWidget {
    Q_OBJECT
public:
    LigaEntrance(QWidget *child, int order, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPointer<QWidget> m_child;
    int m_order;
    bool m_started = false;
};

} // namespace kelvra
