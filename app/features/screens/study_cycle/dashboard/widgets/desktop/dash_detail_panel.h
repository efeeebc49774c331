#pragma once
// The wide layout's detail: a dimming layer over the whole layout (black at 28 %) and a
// 340 px panel at the right edge that slides in while a detail is given (420 ms, the dim
// fading linearly, the slide easing out; at once under reduced motion). A newer detail
// replaces the content at once; the close button or a click on the dimming closes it.
// While nothing shows the layer is hidden, so every click reaches the dashboard below.

#include "features/screens/study_cycle/dashboard/models/dash_detail.h"
#include "platform/ui/animation.h"

#include <QWidget>
#include <functional>
#include <optional>

class QScrollArea;

namespace kelvra {

class DashDetailBody;

class DashDetailPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 340;
    static constexpr int kSlideMs = 420;
    static constexpr double kDim = 0.28;

    explicit DashDetailPanel(std::function<void()> onClose, QWidget *parent = nullptr);

    void setDetail(std::optional<DashDetail> detail);
    [[nodiscard]] const std::optional<DashDetail> &detail() const { return m_detail; }
    // 0 hidden, 1 fully in.
    [[nodiscard]] double openness() const { return m_open.value(); }
    [[nodiscard]] QWidget *panel() const { return m_panel; }
    [[nodiscard]] QWidget *closeButton() const { return m_close; }
    [[nodiscard]] DashDetailBody *body() const { return m_body; }
    // The panel's box in this layer at the current openness.
    [[nodiscard]] QRect panelRect() const;
    // Keeps the layer over the whole of its parent.
    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void changed();
    void close();

    std::function<void()> m_onClose;
    std::optional<DashDetail> m_detail;
    ui::ValueAnimation m_open{0};
    QWidget *m_panel = nullptr;   // a child
    QWidget *m_close = nullptr;   // a child of the panel
    QScrollArea *m_scroll = nullptr;
    DashDetailBody *m_body = nullptr; // inside the scroll area's holder
};

} // namespace kelvra
