/*
 * Stacks an eyebrow row, a title and a body in one column and swaps the title between two styles
 * as the window crosses the wide limit. The constructor starts with the narrow style, since the
 * final window is not known yet. The resize and show handlers then call fitTitle, which compares
 * the wanted size with m_titlePx and restyles the title only when they differ.
 */
#include "features/user/onboarding/widgets/step_header.h"

#include "features/user/onboarding/widgets/step_padding.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr ui::TextStyle kEyebrow{11, ui::FontWeight::Bold, 1.6};
constexpr ui::TextStyle kTitleWide{30, ui::FontWeight::ExtraBold, -0.8, 1.12};
constexpr ui::TextStyle kTitleNarrow{26, ui::FontWeight::ExtraBold, -0.8, 1.12};
constexpr ui::TextStyle kStepHeaderBody{14, ui::FontWeight::Regular, 0, 1.45};
constexpr int kStepHeaderTitleGap = ui::space::Px10;
constexpr int kBodyGap = ui::space::Px8;

// Wrapped plain text at the style's line height.
ui::TextBlockView *textLabel(const QString &text, const ui::TextStyle &style, const QColor &color)
{
    return new ui::TextBlockView(text, style, color);
}
} // namespace

StepHeader::StepHeader(const QString &eyebrow, const QString &title, const QString &body, QWidget *trailing, QWidget *parent)
    : QWidget(parent), m_title(textLabel(title, kTitleNarrow, ui::color::TextPrimary)), m_trailing(trailing),
      m_titlePx(kTitleNarrow.px)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(textLabel(eyebrow.toUpper(), kEyebrow, ui::color::Gold));
    top->addStretch(1);
    // Null is allowed and leaves the row with the eyebrow alone. Once the row joins the column,
    // the header is the item's parent and deletes it with itself.
    if (trailing)
        top->addWidget(trailing);
    column->addLayout(top);
    column->addSpacing(kStepHeaderTitleGap);
    m_title->setAccessibleName(title);
    column->addWidget(m_title);
    column->addSpacing(kBodyGap);
    m_body = textLabel(body, kStepHeaderBody, ui::color::TextBody);
    column->addWidget(m_body);
}

qreal StepHeader::titlePixelSize() const
{
    return m_titlePx;
}

// The window's width decides, not this widget's: at 820 the title goes from 26 to 30 pixels, at
// 819 it stays at 26.
void StepHeader::fitTitle()
{
    const ui::TextStyle &style = onboardingWindowIsWide(this) ? kTitleWide : kTitleNarrow;
    if (m_titlePx != style.px) {
        m_titlePx = style.px;
        m_title->setStyle(style);
    }
}

void StepHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitTitle();
}

// A resize may come before the header sits in its final window, so the width is measured again
// here.
void StepHeader::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fitTitle();
}

} // namespace kelvra

#include "moc_step_header.cpp"
