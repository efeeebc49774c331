#pragma once
// A row of the chat's dropdown menu and the line between rows.
//
//   ┌──────────────────────────────────────┐  14 left and right, 14 top and bottom on
//   │ [icon 17]  Label 14                  │  the compact layout, 10 on the wide one
//   │            Subtitle 12 grey          │
//   └──────────────────────────────────────┘
//
// States: selected (purple highlight, purple icon, semi-bold white label), hovered while
// enabled (the highlight, grey icon), idle (no fill), disabled (grey icon and texts; the
// highlight only when selected). The fill eases over 120 ms. A tap runs onTap only while
// the row is enabled; the row never closes its menu itself.

#include "platform/ui/animation.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/pressable.h"
#include "platform/ui/text_block.h"

#include <QPointer>
#include <functional>
#include <optional>

namespace kelvra {

struct AiDropdownItemSpec {
    QString label;
    std::optional<QString> subtitle{};
    std::optional<ui::IconRef> icon{};
    QWidget *leading = nullptr; // taken by the row; shown in place of the icon
    bool selected = false;
    bool enabled = true;
    std::function<void()> onTap{};
};

class AiDropdownItem : public ui::Pressable {
    Q_OBJECT
public:
    explicit AiDropdownItem(AiDropdownItemSpec spec, QWidget *parent = nullptr);

    [[nodiscard]] const AiDropdownItemSpec &spec() const { return m_spec; }
    [[nodiscard]] bool showsSubtitle() const { return m_spec.subtitle && !m_spec.subtitle->isEmpty(); }
    // The colours drawn now, for tests.
    struct Look {
        QColor background;
        QColor icon;
        QColor label;
        bool semiBold;
    };
    [[nodiscard]] static Look lookFor(bool selected, bool enabled, bool hovered);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hoveredChanged() override;

private:
    [[nodiscard]] int verticalInset() const;
    [[nodiscard]] QSize leadingSize() const;
    [[nodiscard]] qreal leadingWidth() const;
    [[nodiscard]] qreal textWidth(int width) const;

    AiDropdownItemSpec m_spec;
    QPointer<QWidget> m_leading;
    mutable ui::TextBlock m_label;
    mutable ui::TextBlock m_subtitle;
    ui::ValueAnimation m_fill{0};
};

class AiDropdownDivider : public QWidget {
    Q_OBJECT
public:
    explicit AiDropdownDivider(QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override { return {0, 1}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kelvra
