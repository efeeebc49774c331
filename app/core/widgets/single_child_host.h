#pragma once
// A view with one child that fills it; application-wide overlays derive from it and
// draw above the child only when they have something to show.

#include <QPointer>
#include <QWidget>

namespace kelvra {

class SingleChildHost : public QWidget {
    Q_OBJECT
public:
    explicit SingleChildHost(QWidget *parent = nullptr);
    // Takes ownership; null shows an empty box.
    void setChild(QWidget *child);
    [[nodiscard]] QWidget *child() const { return m_child; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QWidget> m_child;
};

} // namespace kelvra
