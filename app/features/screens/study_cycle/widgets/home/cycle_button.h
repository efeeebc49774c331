#pragma once
// The small buttons of the cycle cards beside the study and ghost buttons: a text button
// (no frame), an outlined one, a filled one and a tinted one (the colour at a low opacity
// inside, a border at a higher one), with an optional icon before the label, or an icon
// alone (announced by its tooltip). The label stays on one line: cut with an ellipsis,
// or, with shrinkToFit, drawn smaller until it fits. Without an action, or while set
// disabled, it is drawn at half opacity and deaf to the pointer and the keyboard.

#include "core/utils/responsive.h"
#include "platform/ui/pressable.h"
#include "platform/ui/tokens.h"

#include <QColor>
#include <functional>
#include <optional>

namespace kelvra {

struct CycleButtonStyle {
    QColor foreground;                 // label and icon
    std::optional<QColor> fill{};      // none: transparent
    std::optional<QColor> border{};    // none: no frame
    qreal textPx = 13;
    ui::FontWeight weight = ui::FontWeight::SemiBold;
    qreal iconPx = 16;
    qreal height = 40;                 // before scaling
    qreal paddingH = 14;               // before scaling
    bool shrinkToFit = false;
};

class CycleButton : public ui::Pressable {
    Q_OBJECT
public:
    CycleButton(const Responsive &r, QString label, char32_t icon, CycleButtonStyle style, std::function<void()> onTap,
                QWidget *parent = nullptr);

    // A text button: the label alone in the colour, compact.
    [[nodiscard]] static CycleButton *text(const Responsive &r, const QString &label, QColor color, std::function<void()> onTap);
    // An icon alone, named by its tooltip.
    [[nodiscard]] static CycleButton *icon(const Responsive &r, char32_t icon, QColor color, const QString &tooltip,
                                           std::function<void()> onTap);

    [[nodiscard]] const QString &label() const { return m_label; }
    [[nodiscard]] const CycleButtonStyle &buttonStyle() const { return m_style; }
    [[nodiscard]] qreal drawnOpacity() const;
    // The label's pixel size as drawn at the current width.
    [[nodiscard]] qreal drawnTextPx() const;
    // The label's font at the current width (smaller than the style's when shrunk to fit).
    [[nodiscard]] QFont drawnFont() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_label;
    char32_t m_icon;
    CycleButtonStyle m_style;
    QFont m_font;
    qreal m_iconSize;
    int m_padH;
    int m_height;
};

} // namespace kelvra
