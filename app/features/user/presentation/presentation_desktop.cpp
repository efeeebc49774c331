/*
 * Builds the desktop frame around the shared page view and fits it to the widget's size by hand.
 * The constructor fills m_frame with top bar, main row and footer, then calls begin(), which
 * builds the first pages through buildPage and updates the controls through follow. Later, follow
 * runs on each change of slide. The resize handler centres the frame, chooses between rail and
 * position text, and moves the arrows, which are children of the layout and not of the frame.
 */
#include "features/user/presentation/presentation_desktop.h"

#include "features/user/presentation/presentation_controller.h"
#include "features/user/presentation/presentation_scroll.h"
#include "features/user/presentation/stages/stage_text.h"
#include "features/user/presentation/widgets/presentation_arrow_button.h"
#include "features/user/presentation/widgets/presentation_brand_mark.h"
#include "features/user/presentation/widgets/presentation_index_rail.h"
#include "features/user/presentation/widgets/presentation_skip_button.h"
#include "features/user/presentation/widgets/slide_copy.h"
#include "features/user/presentation/widgets/slide_cta.h"
#include "features/user/presentation/widgets/slide_parallax.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/page_switcher.h"
#include "platform/ui/page_view.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kDeskSide = 40;
constexpr int kDeskTop = 24;
constexpr int kDeskBottom = 28;
constexpr int kDeskIcon = 30;
constexpr int kDeskMarkGap = 10;
constexpr int kDeskWordmark = 24;
constexpr int kDeskBarGap = 20;
constexpr int kDeskRailGap = 44;
constexpr int kDeskFooterGap = 18;
constexpr int kDeskCopyShare = 5;
constexpr int kDeskStageShare = 6;
constexpr int kDeskCopyStageGap = 56;
constexpr qreal kDeskCopyParallax = 40;
constexpr qreal kDeskStageParallax = 90;
constexpr qreal kDeskSkipIcon = 15;
constexpr qreal kDeskHintIcon = 14;
constexpr int kDeskHintGap = 8;
constexpr int kDeskArrowsGap = 16;
constexpr int kDeskArrowGap = 10;
constexpr ui::TextStyle kDeskSkipText{14, ui::FontWeight::Medium};
constexpr ui::TextStyle kDeskHintText{11.5};
constexpr ui::TextStyle kDeskPositionText{12, ui::FontWeight::SemiBold};
constexpr char32_t kDeskSkipGlyph = 0xE160;  // skip-forward
constexpr char32_t kDeskHintGlyph = 0xE284;  // keyboard
constexpr char32_t kDeskBackGlyph = 0xE048;  // arrow-left
constexpr char32_t kDeskNextGlyph = 0xE049;  // arrow-right
} // namespace

PresentationDesktop::PresentationDesktop(PresentationController *controller, PresentationActions actions, QWidget *parent)
    : PresentationLayout(controller, std::move(actions), parent), m_frame(new QWidget(this))
{
    auto *column = new QVBoxLayout(m_frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(new PresentationBrandMark(kDeskIcon, kDeskMarkGap, kDeskWordmark));
    top->addStretch(1);
    m_skip = new PresentationSkipButton(QStringLiteral("Pular apresentação"), kDeskSkipText, kDeskSkipGlyph, kDeskSkipIcon);
    // The action is looked up at the press and may be empty, in which case the press does nothing.
    m_skip->onPressed = [this] {
        if (m_actions.skip)
            m_actions.skip();
    };
    top->addWidget(m_skip);
    column->addLayout(top);
    column->addSpacing(kDeskBarGap);

    auto *main = new QHBoxLayout;
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    // A choice in the rail only asks for the move; follow calls setCurrent once the index has
    // changed.
    m_rail = new PresentationIndexRail(controller->index(), [this](int i) { m_controller->goToPage(i); });
    main->addWidget(m_rail);
    // The gap is a widget and not layout spacing, so that it can be hidden together with the rail.
    m_railGap = new QWidget;
    m_railGap->setFixedWidth(kDeskRailGap);
    main->addWidget(m_railGap);
    main->addWidget(pageView(), 1);
    column->addLayout(main, 1);
    column->addSpacing(kDeskFooterGap);

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(0, 0, 0, 0);
    footer->setSpacing(0);
    footer->addWidget(new ui::IconGlyphView({kDeskHintGlyph, kDeskHintIcon, ui::color::TextMuted}), 0, Qt::AlignVCenter);
    footer->addSpacing(kDeskHintGap);
    footer->addWidget(new StageText(QStringLiteral("Use ← e → pra navegar"), kDeskHintText, ui::color::TextMuted), 0,
                      Qt::AlignVCenter);
    footer->addStretch(1);
    m_position = new StageText(QString(), kDeskPositionText, ui::color::TextBody);
    m_position->setMaxLines(1);
    // Room for the widest position, so the text never wraps as it changes.
    m_position->setMinimumWidth(
        int(std::ceil(QFontMetricsF(ui::font(kDeskPositionText)).horizontalAdvance(QStringLiteral("00 / 00")))));
    footer->addWidget(m_position, 0, Qt::AlignVCenter);
    // The arrows stand over the row's end, placed by hand so their glows may reach past it.
    footer->addSpacing(kDeskArrowsGap + 2 * PresentationArrowButton::kSide + kDeskArrowGap);
    // Created after m_frame under the same parent, so both arrows are stacked above the frame and
    // receive the clicks there.
    m_back = new PresentationArrowButton(kDeskBackGlyph, QStringLiteral("Anterior"), this);
    m_forward = new PresentationArrowButton(kDeskNextGlyph, QStringLiteral("Próximo"), this);
    auto *footerRow = new QWidget;
    // No arrow is in this row, so its height has to be fixed to that of a disc. The resize handler
    // counts on it when it lines the discs up with the frame's lower edge.
    footerRow->setFixedHeight(PresentationArrowButton::kSide);
    footerRow->setLayout(footer);
    column->addWidget(footerRow);
    // Has to come last: begin() calls follow, which uses the skip button, the rail, the position
    // text and both arrows. The base constructor could not do this, since virtual calls made there
    // do not reach this class.
    begin();
}

bool PresentationDesktop::showsRail() const
{
    return std::min(width(), kMaxWidth) >= kRailFrom;
}

void PresentationDesktop::resizeEvent(QResizeEvent *event)
{
    PresentationLayout::resizeEvent(event);
    // The layout stops growing at 1560 and is centred. At a width of 1800 the frame starts at 120
    // + 40 = 160 and is 1480 wide; at 1000 it starts at 40 and is 920 wide.
    const int w = std::min(width(), kMaxWidth);
    const QRect frame((width() - w) / 2 + kDeskSide, kDeskTop, w - 2 * kDeskSide, height() - kDeskTop - kDeskBottom);
    m_frame->setGeometry(frame);
    const bool rail = showsRail();
    // Rail and position text replace each other: from 1080 the rail and its gap show, at 1079 the
    // text does.
    m_rail->setVisible(rail);
    m_railGap->setVisible(rail);
    m_position->setVisible(!rail);
    const int reach = PresentationArrowButton::glowReach();
    // QRect's bottom() and right() name the last pixel inside, so the + 1 gives the true edge.
    const int discTop = frame.bottom() + 1 - PresentationArrowButton::kSide;
    const int forwardLeft = frame.right() + 1 - PresentationArrowButton::kSide;
    // These are the positions of the discs. The widget also holds the glow around its disc, so its
    // corner lies that reach further left and up.
    m_forward->move(forwardLeft - reach, discTop - reach);
    m_back->move(forwardLeft - kDeskArrowGap - PresentationArrowButton::kSide - reach, discTop - reach);
}

void PresentationDesktop::follow()
{
    const int index = m_controller->index();
    const int count = int(PresentationController::slides().size());
    const PresentationSlide &slide = m_controller->current();
    // The closing slide has its own sign-up and sign-in actions, so there is nothing left to skip.
    m_skip->setVisible(!slide.closing);
    m_rail->setCurrent(index);
    // The index counts from zero: index 0 of 5 slides reads "1 / 5".
    m_position->setText(QStringLiteral("%1 / %2").arg(index + 1).arg(count));
    // Both actions are set anew for each slide. The back arrow gets an empty one on the first
    // slide, the forward arrow on the last.
    m_back->setAction(index > 0 ? std::function<void()>([this] { m_controller->previousPage(); }) : std::function<void()>());
    m_forward->setAction(!m_controller->isLastPage() ? std::function<void()>([this] { m_controller->nextPage(); })
                                                     : std::function<void()>());
    m_forward->setColour(QColor(slide.accent));
}

void PresentationDesktop::buildPage(int index, QWidget *host, BuiltStage *stage)
{
    const PresentationSlide &slide = PresentationController::slides().at(index);
    // The cast is unchecked and relies on syncPages giving each content widget a QVBoxLayout.
    auto *box = static_cast<QVBoxLayout *>(host->layout());
    // The closing page shows no stage, so stage keeps its null view and empty callback.
    if (slide.closing) {
        auto *cta = new SlideCta(slide, m_actions.signup, m_actions.signIn, false);
        box->addWidget(presentationScroll(cta, Qt::AlignHCenter));
        return;
    }
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    auto *copy = presentationScroll(new SlideCopy(slide, false), 0);
    // Copy and stage share the width left by the gap 5 to 6, so 1100 pixels give 500 and 600 if
    // their minimum sizes allow. The stage gets the larger parallax distance, 90 against 40, which
    // sets it apart in depth from the copy.
    row->addWidget(new SlideParallax(pageView(), index, kDeskCopyParallax, copy), kDeskCopyShare);
    row->addSpacing(kDeskCopyStageGap);
    *stage = buildStage(slide.stage, index == m_controller->index());
    row->addWidget(new SlideParallax(pageView(), index, kDeskStageParallax, stage->view), kDeskStageShare);
    box->addLayout(row);
}

} // namespace kelvra

#include "moc_presentation_desktop.cpp"
