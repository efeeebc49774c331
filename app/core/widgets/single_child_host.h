#pragma once
// A view with one child that fills it; application-wide overlays derive from it and
// draw above the child only when they have something to show. Wrappers that place the
// child otherwise (centred, capped) say where through childGeometry().

#include <QPointer>
#include <QRect>
#include <QWidget>

namespace kelvra {

class SingleChildHost : public QWidget {
    Q_OBJECT
public:
    explicit SingleChildHost(QWidget *parent = nullptr);
    // Takes ownership; null shows an empty box. A child hidden on purpose stays hidden.
    void setChild(QWidget *child);
    [[nodiscard]] QWidget *child() const { return m_child; }

protected:
    // Where the child sits, asked on every resize; the whole box by default.
    [[nodiscard]] virtual QRect childGeometry() const { return rect(); }
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QWidget> m_child;
};

} // namespace kelvra
