#pragma once
// The pinned preview header of the edit page on phones. Qt has no pinned list header, so
// this is a widget laid over the top of the page's scroll area: the page puts its cards
// below a gap of the expanded height H and tells the header how far the list has scrolled.
// The header is max(H − s, 66) tall for a scroll offset s; with t = s / (H − 66) (in 0..1)
// the full preview shows at 1 − 1.9 t, anchored at the top at its full height (cut by the
// shrinking header rather than squeezed), and the compact bar over it at (t − 0.45) / 0.4.
//
//   ┌───────────────────────────────┐ ─┬─ header top
//   │ preview (H tall, fading out)  │  │ max(H − s, 66)
//   │ compact bar (fading in)       │  │
//   └───────────────────────────────┘ ─┴─

#include <QPointer>
#include <QWidget>

class QGraphicsOpacityEffect;

namespace kelvra {

class EditLivePreview;
class EditPreviewCompactBar;
class ProfileEditController;

class EditPreviewHeaderDelegate : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCollapsed = 66;
    // Where the preview sits inside the header.
    static constexpr int kInsetH = 16;
    static constexpr int kInsetTop = 8;

    // The header takes the preview over (it becomes its child).
    EditPreviewHeaderDelegate(ProfileEditController *controller, const QString &nameText, const QString &bioText,
                              EditLivePreview *preview, int expandedHeight, QWidget *parent = nullptr);

    [[nodiscard]] static double shrinkFraction(int expandedHeight, double shrink);
    [[nodiscard]] static double previewOpacityAt(double t);
    [[nodiscard]] static double barOpacityAt(double t);

    void setExpandedHeight(int height);
    // How far the list has scrolled; the header's height follows.
    void setShrink(double shrink);
    void setTexts(const QString &nameText, const QString &bioText);
    // Gives the preview back (the desktop column shows it); the header shows only the bar.
    EditLivePreview *takePreview();
    void setPreview(EditLivePreview *preview);

    [[nodiscard]] int expandedHeight() const { return m_expanded; }
    [[nodiscard]] int currentHeight() const;
    [[nodiscard]] double fraction() const { return shrinkFraction(m_expanded, m_shrink); }
    [[nodiscard]] double previewOpacity() const { return previewOpacityAt(fraction()); }
    [[nodiscard]] double barOpacity() const { return barOpacityAt(fraction()); }
    [[nodiscard]] EditLivePreview *preview() const { return m_preview; }
    [[nodiscard]] EditPreviewCompactBar *compactBar() const { return m_bar; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void apply();
    static void fade(QWidget *widget, QGraphicsOpacityEffect *effect, double opacity);

    QPointer<EditLivePreview> m_preview;
    QGraphicsOpacityEffect *m_previewFade = nullptr;
    EditPreviewCompactBar *m_bar = nullptr;
    QGraphicsOpacityEffect *m_barFade = nullptr;
    int m_expanded;
    double m_shrink = 0;
};

} // namespace kelvra
