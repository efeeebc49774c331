#pragma once
// A widget showing one icon glyph; announced as a graphic with the caller's name.

#include "platform/ui/icon_glyph.h"

#include <QWidget>

namespace kelvra::ui {

class IconGlyphView : public QWidget {
    Q_OBJECT
public:
    explicit IconGlyphView(const IconGlyph &icon = {}, QWidget *parent = nullptr);

    void setIcon(const IconGlyph &icon);
    void setColor(const QColor &color);
    [[nodiscard]] const IconGlyph &icon() const { return m_icon; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    IconGlyph m_icon;
};

} // namespace kelvra::ui
