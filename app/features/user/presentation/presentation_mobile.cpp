/*
 * Arranges the narrow presentation: brand mark and skip button in a bar above the pages, page dots
 * and forward button in a bar below. The constructor creates the bar widgets and then calls
 * begin(); buildPage() fills a page's host with either a stage over its copy or the closing panel.
 * When the slide changes, follow() copies its state into the bars and ends in place(), which
 * computes their geometry and also runs on every resize. Presses go back to the controller or to
 * the actions handed in.
 */
#include "features/user/presentation/presentation_mobile.h"

#include "features/user/presentation/presentation_controller.h"
#include "features/user/presentation/presentation_scroll.h"
#include "features/user/presentation/widgets/presentation_brand_mark.h"
#include "features/user/presentation/widgets/presentation_forward_button.h"
#include "features/user/presentation/widgets/presentation_page_indicator.h"
#include "features/user/presentation/widgets/presentation_skip_button.h"
#include "features/user/presentation/widgets/slide_copy.h"
#include "features/user/presentation/widgets/slide_cta.h"
#include "features/user/presentation/widgets/slide_parallax.h"
#include "platform/ui/page_switcher.h"
#include "platform/ui/page_view.h"

#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kMobTopBar = 46;
constexpr int kMobBottomRoom = 84;
constexpr int kMobBarLeft = 20;
constexpr int kMobBarRight = 8;
constexpr int kMobIcon = 24;
constexpr int kMobMarkGap = 8;
constexpr int kMobWordmark = 19;
constexpr int kMobBottomSide = 24;
constexpr int kMobBottomEdge = 16;
constexpr int kMobStageSide = 20;
constexpr int kMobStageTop = 8;
constexpr int kMobCopyGap = 18;
constexpr int kMobCopySide = 24;
constexpr qreal kMobCopyShare = 0.56;
constexpr qreal kMobStageParallax = 72;
constexpr qreal kMobCopyParallax = 32;
constexpr ui::TextStyle kMobSkipText{13, ui::FontWeight::Medium};

// A feature page: the stage takes the height the copy leaves, the copy at most 56 %.
class MobilePage : public QWidget {
public:
    // Both wrappers become children here and are positioned by resizeEvent(), not by a layout. The
    // copy sits inside copyScroll and is kept just to be measured.
    MobilePage(QWidget *stage, QWidget *copyScroll, SlideCopy *copy) : m_stage(stage), m_scroll(copyScroll), m_copy(copy)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        stage->setParent(this);
        copyScroll->setParent(this);
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const int copyW = std::max(1, width() - 2 * kMobCopySide);
        // On a page 360 wide and 605 high the copy is 312 wide and at most 338 high (0.56 * 605 =
        // 338.8, rounded down). Copy that wants 400 gets 338 and scrolls; copy that wants 200 gets
        // 200, and the stage takes 605 - 200 - 18 - 8 = 379.
        const int copyH = std::min(m_copy->heightForWidth(copyW), int(std::floor(kMobCopyShare * height())));
        m_scroll->setGeometry(kMobCopySide, height() - copyH, copyW, copyH);
        // On a very short page the subtraction goes negative; the stage then collapses to zero
        // height.
        const int stageH = std::max(0, height() - copyH - kMobCopyGap - kMobStageTop);
        m_stage->setGeometry(kMobStageSide, kMobStageTop, std::max(0, width() - 2 * kMobStageSide), stageH);
    }

private:
    QWidget *m_stage;
    QWidget *m_scroll;
    SlideCopy *m_copy;
};
} // namespace

PresentationMobile::PresentationMobile(PresentationController *controller, PresentationActions actions, QWidget *parent)
    : PresentationLayout(controller, std::move(actions), parent)
{
    // The page view becomes a direct child so that the coordinates set in place() are relative to
    // this widget.
    pageView()->setParent(this);
    m_brand = new PresentationBrandMark(kMobIcon, kMobMarkGap, kMobWordmark, this);
    m_skip = new PresentationSkipButton(QStringLiteral("Pular"), kMobSkipText, 0, 0, this);
    m_skip->onPressed = [this] {
        if (m_actions.skip)
            m_actions.skip();
    };
    const int count = int(PresentationController::slides().size());
    m_dots = new PresentationPageIndicator(controller->index(), count, controller->current().accent,
                                           [this](int i) { m_controller->goToPage(i); }, this);
    m_forward = new PresentationForwardButton(controller->current().accent, this);
    m_forward->onPressed = [this] { m_controller->nextPage(); };
    // Comes last: follow() and place() use the bar widgets without null checks, so the pointers
    // must be set before the base class starts working with the pages.
    begin();
}

void PresentationMobile::resizeEvent(QResizeEvent *event)
{
    PresentationLayout::resizeEvent(event);
    place();
}

// Needs a current slide as well as a size, because the closing slide moves the dots.
void PresentationMobile::place()
{
    // No safe insets on the desktop platforms: the insets are the bars' own.
    pageView()->setGeometry(0, kMobTopBar, width(), std::max(0, height() - kMobTopBar - kMobBottomRoom));
    const QSize brand = m_brand->sizeHint();
    m_brand->setGeometry(kMobBarLeft, (kMobTopBar - brand.height()) / 2, brand.width(), brand.height());
    const QSize skip = m_skip->sizeHint();
    m_skip->setGeometry(width() - kMobBarRight - skip.width(), (kMobTopBar - skip.height()) / 2, skip.width(), skip.height());

    // The button widget extends past its disc by the glow's reach, so it is moved that far left
    // and up; the disc itself then keeps the 24-pixel side margin and lines up with the dots.
    const int reach = PresentationForwardButton::glowReach();
    const int barBottom = height() - kMobBottomEdge;
    const int barTop = barBottom - PresentationForwardButton::kSide;
    const QSize dots = m_dots->sizeHint();
    const bool closing = m_controller->current().closing;
    // In a 360-pixel width, dots 120 wide start at 120 on the closing slide and at 24 on the
    // others.
    const int dotsX = closing ? (width() - dots.width()) / 2 : kMobBottomSide;
    m_dots->setGeometry(dotsX, barTop + (PresentationForwardButton::kSide - dots.height()) / 2, dots.width(), dots.height());
    m_forward->move(width() - kMobBottomSide - PresentationForwardButton::kSide - reach, barTop - reach);
}

void PresentationMobile::follow()
{
    const PresentationSlide &slide = m_controller->current();
    m_skip->setVisible(!slide.closing);
    m_forward->setVisible(!slide.closing);
    m_forward->setColour(slide.accent);
    m_dots->setCurrent(m_controller->index(), slide.accent);
    // Last, since place() reads the dots' size hint after setCurrent() and the closing flag may
    // have moved them.
    place();
}

// The host must already carry a QVBoxLayout, as the cast is unchecked, and index must be a valid
// slide index. The closing page returns early and leaves *stage untouched.
void PresentationMobile::buildPage(int index, QWidget *host, BuiltStage *stage)
{
    const PresentationSlide &slide = PresentationController::slides().at(index);
    auto *box = static_cast<QVBoxLayout *>(host->layout());
    if (slide.closing) {
        auto *cta = new SlideCta(slide, m_actions.signup, m_actions.signIn, true);
        auto *padded = new QWidget;
        auto *pad = new QVBoxLayout(padded);
        pad->setContentsMargins(kMobCopySide, 0, kMobCopySide, 0);
        pad->addWidget(presentationScroll(cta, Qt::AlignHCenter));
        box->addWidget(padded);
        return;
    }
    *stage = buildStage(slide.stage, index == m_controller->index());
    auto *copy = new SlideCopy(slide, true);
    auto *scroll = presentationScroll(copy, 0);
    // Stage and copy get separate parallax wrappers with different distances. The copy is passed a
    // second time because its wanted height cannot be read from the scroll area around it.
    auto *page = new MobilePage(new SlideParallax(pageView(), index, kMobStageParallax, stage->view),
                                new SlideParallax(pageView(), index, kMobCopyParallax, scroll), copy);
    box->addWidget(page);
}

} // namespace kelvra

#include "moc_presentation_mobile.cpp"
