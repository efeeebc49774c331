/*
 * Lays two SVG views side by side, each sized from the height it is given and the picture's own
 * proportions, with no margins around them.
 */
#include "features/user/presentation/widgets/presentation_brand_mark.h"

#include "core/app/app_paths.h"
#include "platform/ui/tinted_svg.h"
#include "platform/ui/tinted_svg_view.h"

#include <QHBoxLayout>

namespace kelvra {

PresentationBrandMark::PresentationBrandMark(int iconHeight, int gap, int wordmarkHeight, QWidget *parent) : QWidget(parent)
{
    // Clicks pass through the mark and its two views to the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QStringLiteral("Kelvra"));
    const QString icon = AppPaths::asset(QStringLiteral("app_icons/icon_svg/icon.svg"));
    const QString wordmark = AppPaths::asset(QStringLiteral("app_icons/icon_svg/text_gold.svg"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(gap);
    // The size is worked out first because the view and its fixed size both need it; the fixed
    // size keeps the row from stretching the picture.
    const QSize iconSize = ui::TintedSvg::sizeForHeight(icon, iconHeight);
    auto *iconView = new ui::TintedSvgView(icon, iconSize);
    iconView->setFixedSize(iconSize);
    row->addWidget(iconView);
    const QSize markSize = ui::TintedSvg::sizeForHeight(wordmark, wordmarkHeight);
    auto *markView = new ui::TintedSvgView(wordmark, markSize);
    markView->setFixedSize(markSize);
    row->addWidget(markView);
}

} // namespace kelvra

#include "moc_presentation_brand_mark.cpp"
