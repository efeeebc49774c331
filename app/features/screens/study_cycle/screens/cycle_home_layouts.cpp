/*
 * Builds the frames that hold the home's card columns and hands view models on to them. Both
 * screens use the same scroll area: a content layout with the insets, a centred band in it, and
 * the column in the band. A setData call picks the slot lists for the current mode and the columns
 * turn them into cards. The phone works out its insets again on every resize, while the desktop
 * changes its arrangement only on the first data and when setup mode begins or ends.
 */
#include "features/screens/study_cycle/screens/cycle_home_layouts.h"

#include "core/utils/responsive.h"
#include "features/screens/study_cycle/widgets/home/cycle_button.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"
#include "features/screens/study_cycle/widgets/home/cycle_section_title.h"
#include "platform/ui/bouncing_scroll.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {

constexpr char32_t kLayoutCycleGlyph = 0xE54A;
constexpr char32_t kLayoutOfflineGlyph = 0xE08D; // cloud-off
constexpr int kFailedMaxWidth = 420;
constexpr int kFailedInset = 24;
constexpr int kFailedIcon = 44;
constexpr int kFailedButtonGap = 18;
constexpr int kPhoneInsetWide = 24;
constexpr int kPhoneInsetNarrow = 16;
constexpr int kPhoneTop = 12;
constexpr int kPhoneBottom = 40;
constexpr int kDesktopInset = 24;
constexpr int kPaneGap = 24;
constexpr int kPaneTop = 20;
constexpr int kPaneBottom = 32;
// Stretch factors, not widths: of 1336 px left beside the gap, the left pane gets about 779 and
// the right about 557.
constexpr int kLeftFlex = 7;
constexpr int kRightFlex = 5;

// Rounds to the nearest pixel instead of cutting off, so 22.5 becomes 23.
int layoutPx(double v)
{
    return int(std::lround(v));
}

// A scroll area on the page background with the kit's bars, holding a content column
// whose card column is centred under a cap.
QScrollArea *homeScrollArea(QWidget *parent, QVBoxLayout **content, CycleHomeColumn *column)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport is what lies behind the content, so the page colour goes on its palette rather
    // than on the scroll area's.
    QPalette page = scroll->viewport()->palette();
    page.setColor(QPalette::Window, ui::color::PageBackground.color());
    scroll->viewport()->setPalette(page);
    scroll->viewport()->setAutoFillBackground(true);
    auto *holder = new QWidget;
    holder->setAutoFillBackground(false);
    *content = new QVBoxLayout(holder);
    (*content)->setSpacing(0);
    // The spacers take what the capped column leaves, half each side. The row is a widget
    // of its own, so a column that grows tells the content through its size hints; as a
    // layout nested in the content's, the content kept the column's former height.
    auto *band = new QWidget;
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(0);
    // Only the column has a stretch factor, so it grows first and the spacers get width once it
    // reaches its maximum. With 1000 px available and a cap of 760, 120 px remain on each side.
    row->addWidget(column, 1);
    row->addStretch(0);
    (*content)->addWidget(band);
    (*content)->addStretch(1);
    // The layout has to be on the holder before this call, or the holder would not show. From here
    // the scroll area owns the holder, and with it the band and the column.
    scroll->setWidget(holder);
    ui::useKitScrollBars(scroll);
    return scroll;
}

} // namespace

// ---- load failed ----

CycleLoadFailed::CycleLoadFailed(std::function<void()> onRetry, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CycleLoadFailed"));
    const Responsive r(this);
    auto *box = new QWidget;
    // Made without a parent; the outer layout adopts it below. The equal stretches above and below
    // it keep it in the middle of the height.
    box->setMaximumWidth(kFailedMaxWidth);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(kFailedInset, kFailedInset, kFailedInset, kFailedInset);
    column->setSpacing(0);
    auto *icon = new ui::IconGlyphView(ui::IconGlyph{kLayoutOfflineGlyph, kFailedIcon, cyclehome::GreyDim.color()});
    icon->setFixedSize(kFailedIcon, kFailedIcon);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(ui::space::Px16);
    QWidget *title = cycleText(r, QStringLiteral("Não deu para carregar seu ciclo"), 17, ui::FontWeight::Bold, cyclehome::White, 2);
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addSpacing(ui::space::Px6);
    QWidget *line = cycleText(r, QStringLiteral("Verifique sua conexão e tente de novo."), 13, ui::FontWeight::Regular, cyclehome::Grey, 0);
    column->addWidget(line, 0, Qt::AlignHCenter);
    column->addSpacing(kFailedButtonGap);
    CycleButtonStyle style;
    style.foreground = cyclehome::White.color();
    style.border = cyclehome::GhostBorder.color();
    // The callback moves into the button, so onRetry must not be used after this.
    auto *retry = new CycleButton(r, QStringLiteral("Tentar de novo"), kLayoutCycleGlyph, style, std::move(onRetry));
    column->addWidget(retry, 0, Qt::AlignHCenter);
    auto *outer = new QVBoxLayout(this);
    outer->addStretch(1);
    outer->addWidget(box, 0, Qt::AlignHCenter);
    outer->addStretch(1);
}

// ---- phone ----

StudyCycleMobileScreen::StudyCycleMobileScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StudyCycleMobileScreen"));
    m_column = new CycleHomeColumn(false);
    m_column->setMaximumWidth(kColumnMax);
    m_scroll = homeScrollArea(this, &m_content, m_column);
    m_scroll->setAccessibleName(QStringLiteral("Ciclo de Estudos"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);
    ui::enableBouncingScroll(m_scroll);
    // Always draggable: the pull works when the content is shorter than the screen.
    QScroller *scroller = QScroller::scroller(m_scroll->viewport());
    // The properties are read back and set as a whole, so changing one metric keeps the others the
    // scroller already has. This has to come after enableBouncingScroll for the same reason.
    QScrollerProperties props = scroller->scrollerProperties();
    props.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy, QVariant::fromValue(QScrollerProperties::OvershootAlwaysOn));
    scroller->setScrollerProperties(props);
    // The pull handler can outlive the screen, so it holds a guarded pointer instead of this.
    const QPointer<StudyCycleMobileScreen> self(this);
    m_pull = ui::PullToRefresh::attach(m_scroll, [self]() -> QCoro::Task<> {
        // The action is empty until the first setData, and a pull before that ends at once.
        if (!self || !self->m_onRefresh)
            co_return;
        // Copied into the coroutine's own frame: a refresh usually leads to a new setData, which
        // replaces m_onRefresh while this one is still waiting. Nothing after the wait touches the
        // screen, which may be gone by then.
        const CycleHomeActions::Action refresh = self->m_onRefresh;
        co_await refresh();
    });
    applyInsets();
}

int StudyCycleMobileScreen::sideInset() const
{
    const Responsive r(this);
    // The breakpoint is compared with the plain widget width, and only the chosen inset goes
    // through r.space: 639 picks 16, 640 picks 24.
    return layoutPx(r.space(width() >= kWideInsetFrom ? kPhoneInsetWide : kPhoneInsetNarrow));
}

void StudyCycleMobileScreen::applyInsets()
{
    const Responsive r(this);
    const int side = sideInset();
    m_content->setContentsMargins(side, layoutPx(r.space(kPhoneTop)), side, layoutPx(r.space(kPhoneBottom)));
}

void StudyCycleMobileScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The side inset depends on the width, so a resize across the breakpoint has to set the
    // margins again.
    applyInsets();
}

void StudyCycleMobileScreen::setData(const CycleHomeData &data, const CycleHomeActions &actions)
{
    // The pull handler is attached once, in the constructor, and reads this member on each pull,
    // so storing the action here is what keeps it current.
    m_onRefresh = actions.onRefresh;
    m_column->present(phoneSlots(data), data, actions);
}

// ---- desktop ----

CyclePane::CyclePane(QWidget *parent) : QWidget(parent)
{
    // The flag makes the column roomy; it is handed on to the cards that have a roomier form.
    m_column = new CycleHomeColumn(true);
    m_scroll = homeScrollArea(this, &m_content, m_column);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);
}

void CyclePane::arrange(QMargins insets, int columnMax)
{
    m_content->setContentsMargins(insets);
    // Zero has to restore Qt's maximum explicitly, or the cap from setup mode would still hold
    // after the switch to two panes.
    m_column->setMaximumWidth(columnMax > 0 ? columnMax : QWIDGETSIZE_MAX);
}

StudyCycleDesktopScreen::StudyCycleDesktopScreen(QWidget *parent) : QWidget(parent)
{
    // Sets up only what both modes share. Margins, width caps and the right pane's visibility wait
    // for the first setData, which knows the mode.
    setObjectName(QStringLiteral("StudyCycleDesktopScreen"));
    m_left = new CyclePane;
    m_left->setObjectName(QStringLiteral("leftPane"));
    m_right = new CyclePane;
    m_right->setObjectName(QStringLiteral("rightPane"));
    m_row = new QWidget;
    m_rowLayout = new QHBoxLayout(m_row);
    m_rowLayout->setSpacing(kPaneGap);
    m_rowLayout->addWidget(m_left, kLeftFlex);
    m_rowLayout->addWidget(m_right, kRightFlex);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addStretch(0);
    outer->addWidget(m_row, 1);
    outer->addStretch(0);
}

void StudyCycleDesktopScreen::setData(const CycleHomeData &data, const CycleHomeActions &actions)
{
    const bool setup = cycleHomeInSetup(data);
    // m_arranged forces the first pass: m_setup starts as false, so data outside setup mode would
    // otherwise look already arranged. Later calls in the same mode skip this block and only pass
    // on new data.
    if (!m_arranged || setup != m_setup) {
        m_arranged = true;
        m_setup = setup;
        const Responsive r(this);
        const int inset = layoutPx(r.space(kDesktopInset));
        if (setup) {
            // One column through the whole width, its scroll bar at the window's edge.
            m_row->setMaximumWidth(QWIDGETSIZE_MAX);
            m_rowLayout->setContentsMargins(0, 0, 0, 0);
            m_left->arrange(QMargins(inset, inset, inset, inset), kSetupColumnMax);
            // A hidden widget takes no part in the row, so the left pane gets the full width and
            // the gap goes too.
            m_right->hide();
        } else {
            m_rowLayout->setContentsMargins(inset, 0, inset, 0);
            // The cap includes the row's own margins: with an inset of 24 it is 1408, which leaves
            // the panes and their gap exactly kRowMax.
            m_row->setMaximumWidth(kRowMax + 2 * inset);
            // The vertical insets belong to the panes' content, not to the row, so they scroll
            // along with the cards.
            const QMargins pane(0, layoutPx(r.space(kPaneTop)), 0, layoutPx(r.space(kPaneBottom)));
            m_left->arrange(pane, 0);
            m_right->arrange(pane, 0);
            m_right->show();
        }
    }
    if (setup) {
        m_left->column()->present(desktopSetupSlots(data), data, actions);
        // An empty slot list makes the hidden column drop its cards, so none of them lives on out
        // of sight during setup.
        m_right->column()->present({}, data, actions);
    } else {
        m_left->column()->present(desktopLeftSlots(data), data, actions);
        m_right->column()->present(desktopRightSlots(data), data, actions);
    }
}

} // namespace kelvra

#include "moc_cycle_home_layouts.cpp"
