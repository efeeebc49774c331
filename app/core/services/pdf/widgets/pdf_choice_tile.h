#pragma once
// What the PDF choosers' option tiles share: an icon, a title over a subtitle and a
// chevron, as tall as the text at the width given (at least the icon) with card padding
// around; pressable and focusable while enabled. Each chooser paints its own background
// and colours through paintContent.

#include "platform/ui/pressable.h"
#include "platform/ui/text_block.h"

namespace kelvra {

struct PdfChoiceTileMetrics {
    qreal icon = 0;
    qreal chevron = 0;
    ui::TextStyle title;
    ui::TextStyle subtitle;
    // Between the title and the subtitle.
    qreal textGap = 0;
};

struct PdfChoiceTileInk {
    char32_t icon = 0;
    QColor iconColor;
    QColor title;
    QColor subtitle;
    QColor chevron;
};

class PdfChoiceTile : public ui::Pressable {
    Q_OBJECT
public:
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    PdfChoiceTile(const QString &title, const QString &subtitle, bool enabled, PdfChoiceTileMetrics metrics,
                  QWidget *parent);

    // The icon at the left, the text beside it and the chevron at the right, centred.
    void paintContent(QPainter &p, const PdfChoiceTileInk &ink) const;

private:
    [[nodiscard]] qreal textWidth(int width) const;

    PdfChoiceTileMetrics m_metrics;
    mutable ui::TextBlock m_title;
    mutable ui::TextBlock m_subtitle;
};

} // namespace kelvra
