/*
 * Lays out the group detail's summary and structure columns, side by side or as two tabbed pages,
 * and shows a plain view for a group that is not found. Each column is put into a scroll area of
 * its own, and can be taken out again without being deleted, so the same widgets can move from one
 * frame to the next. In the tabbed frame the tab selection is the single source of truth: a press
 * or a call changes the selection, which recolours the tabs, switches the page and then tells the
 * outside. The columns must be taken back before a frame is destroyed, or they go with it.
 */
#include "features/screens/study_cycle/screens/group_detail_layouts.h"

#include "features/screens/study_cycle/widgets/group/group_glyphs.h"
#include "features/screens/study_cycle/widgets/group/laid_out_size.h"
#include "features/screens/study_cycle/widgets/home/cycle_button.h"
#include "features/screens/study_cycle/widgets/home/cycle_section_title.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/bouncing_scroll.h"
#include "platform/ui/pressable.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/tab_selection.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kelvra {

namespace {

constexpr int kDetailSide = 16;
constexpr int kDetailTop = 12;
constexpr int kDetailGap = 20;
constexpr int kColumnRight = 6;
constexpr int kColumnBottom = 40;
constexpr int kDetailPhoneTop = 14;
constexpr int kSummaryFlex = 2;
constexpr int kStructureFlex = 3;
constexpr int kTabHeight = 46;
constexpr int kIndicator = 3;
constexpr ui::Rgba kTabGrey{0xFF808080};
constexpr ui::Rgba kTabDivider{0xFF2E2E2E};

// A scroll area on the page background holding one column inside a padding.
QScrollArea *detailScroll(QWidget *column, QMargins padding, bool barAlwaysOn)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(barAlwaysOn ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    QPalette page = scroll->viewport()->palette();
    page.setColor(QPalette::Window, ui::color::PageBackground.color());
    scroll->viewport()->setPalette(page);
    scroll->viewport()->setAutoFillBackground(true);
    // The scroll area owns this holder and the holder becomes the column's parent, so the column
    // would be deleted with the scroll area if it were not released first.
    auto *holder = new groupui::LaidOutBox;
    auto *box = new QVBoxLayout(holder);
    box->setContentsMargins(padding);
    box->setSpacing(0);
    // The column has to stay the first item of the box, because releaseColumn() looks for it at
    // position 0.
    box->addWidget(column);
    // The stretch takes the spare height, so a column shorter than the viewport stays at the top.
    box->addStretch(1);
    scroll->setWidget(holder);
    ui::useKitScrollBars(scroll);
    ui::enableBouncingScroll(scroll);
    return scroll;
}

// Takes the column out of its scroll area without deleting it. A second call does nothing:
// position 0 then holds the stretch, which has no widget.
void releaseColumn(QScrollArea *scroll)
{
    if (!scroll || !scroll->widget())
        return;
    QLayout *box = scroll->widget()->layout();
    if (!box || box->count() == 0)
        return;
    if (QWidget *column = box->itemAt(0)->widget()) {
        // Removing the widget from the layout leaves the holder as its parent, so the parent has
        // to be cleared as well. From then on whoever called takeColumns() must keep or delete the
        // column.
        box->removeWidget(column);
        column->hide();
        column->setParent(nullptr);
    }
}

// One tab of the bar. It paints just its label; the indicator below it is painted by the parent
// bar, and the press handler is set from there too.
class DetailTab : public ui::Pressable {
public:
    DetailTab(const Responsive &r, QString label) : m_label(std::move(label))
    {
        ui::setAccessibleRole(this, QAccessible::PageTab);
        setAccessibleName(m_label);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        m_font = cyclehome::font(r, 14, ui::FontWeight::SemiBold);
        setFixedHeight(groupui::px(r.space(kTabHeight)));
    }
    void setLabel(const QString &label)
    {
        m_label = label;
        setAccessibleName(label);
        update();
    }
    void setSelected(bool selected)
    {
        m_selected = selected;
        ui::setAccessibleSelected(this, selected);
        update();
    }
    [[nodiscard]] const QString &label() const { return m_label; }

protected:
    // The label is centred in the height less the 3 px of the indicator. Nothing is filled here,
    // so the indicator the parent paints under the tab stays visible.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(m_font);
        p.setPen(m_selected ? cyclehome::White.color() : kTabGrey.color());
        p.drawText(rect().adjusted(0, 0, 0, -kIndicator), Qt::AlignCenter, m_label);
    }

private:
    QString m_label;
    QFont m_font;
    bool m_selected = false;
};

} // namespace

QString groupContentsTabLabel(int topics)
{
    return topics < 1 ? QStringLiteral("Conteúdos") : QStringLiteral("Conteúdos · %1").arg(topics);
}

// ---- desktop ----

GroupDetailDesktop::GroupDetailDesktop(QWidget *summary, QWidget *structure, QWidget *parent) : GroupDetailFrame(parent)
{
    setObjectName(QStringLiteral("GroupDetailDesktop"));
    const Responsive r(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(groupui::px(r.space(kDetailSide)), groupui::px(r.space(kDetailTop)), groupui::px(r.space(kDetailSide)), 0);
    row->setSpacing(groupui::px(r.space(kDetailGap)));
    const QMargins pad(0, 0, kColumnRight, kColumnBottom);
    m_summaryScroll = detailScroll(summary, pad, true);
    m_summaryScroll->setAccessibleName(QStringLiteral("Resumo"));
    m_structureScroll = detailScroll(structure, pad, true);
    m_structureScroll->setAccessibleName(QStringLiteral("Conteúdos"));
    // The width left after the margins and the gap is shared 2 to 3: of 500 px the summary gets
    // 200 and the structure 300.
    row->addWidget(m_summaryScroll, kSummaryFlex);
    row->addWidget(m_structureScroll, kStructureFlex);
    // releaseColumn() hides a column explicitly, and such a widget does not reappear with its new
    // parent, so each frame has to show both again.
    summary->show();
    structure->show();
}

void GroupDetailDesktop::takeColumns()
{
    releaseColumn(m_summaryScroll);
    releaseColumn(m_structureScroll);
}

// ---- tabs ----

GroupDetailTabs::GroupDetailTabs(const Responsive &r, QColor indicator, QWidget *parent) : QWidget(parent), m_indicator(indicator)
{
    ui::setAccessibleRole(this, QAccessible::PageTabList);
    m_selection = new ui::TabSelection(2, 0, this);
    // A change of index goes through follow(), while a tick of the animation just repaints the
    // bar, with indicator() worked out anew in the paint.
    connect(m_selection, &ui::TabSelection::changed, this, &GroupDetailTabs::follow);
    connect(m_selection, &ui::TabSelection::animationTicked, this, qOverload<>(&QWidget::update));
    auto *row = new QHBoxLayout(this);
    // The 1 px at the bottom keeps the tabs clear of the divider line drawn in the last row.
    row->setContentsMargins(0, 0, 0, 1);
    row->setSpacing(0);
    for (int i = 0; i < 2; ++i) {
        auto *tab = new DetailTab(r, i == 0 ? QStringLiteral("Resumo") : QStringLiteral("Conteúdos"));
        const QPointer<GroupDetailTabs> self(this);
        // A press just starts the move. The selected look and currentChanged come from follow()
        // once the selection reports its new index.
        tab->onPressed = [self, i] {
            if (self)
                self->m_selection->animateTo(i);
        };
        m_tabs.append(tab);
        row->addWidget(tab, 1);
    }
    // m_current already starts at 0, so follow() sees no change for the first tab and would not
    // mark it.
    static_cast<DetailTab *>(m_tabs.first())->setSelected(true);
}

void GroupDetailTabs::setLabels(const QString &first, const QString &second)
{
    static_cast<DetailTab *>(m_tabs.at(0))->setLabel(first);
    static_cast<DetailTab *>(m_tabs.at(1))->setLabel(second);
}

// Values outside the range end at the nearest tab: -1 gives 0 and 5 gives 1.
void GroupDetailTabs::setCurrent(int index)
{
    m_selection->setIndex(std::clamp(index, 0, 1));
}

// The selection's index is the current tab from the start of a move; the indicator
// follows the move on each tick.
void GroupDetailTabs::follow()
{
    // m_current is written before the signal goes out, so a slot that calls current() reads the
    // new tab. If the index is the same as before, nothing is emitted and the bar is just
    // repainted.
    const int index = m_selection->index();
    if (index != m_current) {
        m_current = index;
        for (int i = 0; i < m_tabs.size(); ++i)
            static_cast<DetailTab *>(m_tabs.at(i))->setSelected(i == index);
        Q_EMIT currentChanged(index);
    }
    update();
}

QString GroupDetailTabs::label(int index) const
{
    return static_cast<DetailTab *>(m_tabs.at(std::clamp(index, 0, 1)))->label();
}

QWidget *GroupDetailTabs::tab(int index) const
{
    return m_tabs.value(index);
}

// The indicator is 16 px wider than the label but no wider than the tab. A 60 px label gives 76
// px, and around a centre at 100 it starts at 62. In a bar 47 px high its top is at 43, so it ends
// right above the divider. The font has to match the one the tab paints with, or the width would
// not fit the text.
QRectF GroupDetailTabs::indicatorUnder(int index) const
{
    auto *tab = static_cast<DetailTab *>(m_tabs.value(std::clamp(index, 0, int(m_tabs.size()) - 1)));
    const QRect g = tab->geometry();
    QFontMetrics fm(cyclehome::font(Responsive(this), 14, ui::FontWeight::SemiBold));
    const int w = std::min(g.width(), fm.horizontalAdvance(tab->label()) + 16);
    return QRectF(g.center().x() - w / 2.0, height() - 1 - kIndicator, w, kIndicator);
}

QRectF GroupDetailTabs::indicator() const
{
    if (m_tabs.isEmpty())
        return {};
    // Between the two tabs' indicators while a move runs.
    const double at = std::clamp(m_selection->animationValue(), 0.0, double(m_tabs.size() - 1));
    // The whole part picks the tab on the left and the rest is the share of the way to the next.
    // At 0.25, with left edges 60 and 260, the indicator starts at 110; its width is blended the
    // same way. At 1.0 both rectangles are the second tab's, since the index is held at the last
    // one.
    const int from = int(std::floor(at));
    const double t = at - from;
    const QRectF a = indicatorUnder(from);
    const QRectF b = indicatorUnder(std::min(from + 1, int(m_tabs.size()) - 1));
    return {a.left() + (b.left() - a.left()) * t, a.top(), a.width() + (b.width() - a.width()) * t, a.height()};
}

void GroupDetailTabs::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(QRect(0, height() - 1, width(), 1), kTabDivider.color());
    if (m_tabs.isEmpty())
        return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_indicator);
    p.drawRoundedRect(indicator(), 1.5, 1.5);
}

// ---- phone ----

GroupDetailPhone::GroupDetailPhone(const Responsive &r, QWidget *summary, QWidget *structure, QColor color, int tab, Refresh onRefresh,
                                   QWidget *parent)
    : GroupDetailFrame(parent)
{
    setObjectName(QStringLiteral("GroupDetailPhone"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_tabs = new GroupDetailTabs(r, groupui::readable(color));
    column->addWidget(m_tabs);
    m_pages = new QStackedWidget;
    const int side = groupui::px(r.space(kDetailSide));
    const QMargins pad(side, groupui::px(r.space(kDetailPhoneTop)), side, groupui::px(r.space(kColumnBottom)));
    // The order matters: page 0 is the summary and page 1 the structure, matching the tabs, the
    // scroll list and the pull list.
    for (QWidget *col : {summary, structure}) {
        QScrollArea *scroll = detailScroll(col, pad, false);
        QScroller *scroller = QScroller::scroller(scroll->viewport());
        QScrollerProperties props = scroller->scrollerProperties();
        // Qt's default lets content overshoot only if it is long enough to scroll. This lets a
        // column shorter than the page be dragged past its edge too. The properties are a copy, so
        // they have to be set back on the scroller, and starting from the current ones keeps what
        // was set earlier.
        props.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy, QVariant::fromValue(QScrollerProperties::OvershootAlwaysOn));
        scroller->setScrollerProperties(props);
        m_pulls.append(ui::PullToRefresh::attach(scroll, onRefresh));
        m_scrolls.append(scroll);
        m_pages->addWidget(scroll);
        col->show();
    }
    m_scrolls.at(0)->setAccessibleName(QStringLiteral("Resumo"));
    m_scrolls.at(1)->setAccessibleName(QStringLiteral("Conteúdos"));
    column->addWidget(m_pages, 1);
    connect(m_tabs, &GroupDetailTabs::currentChanged, this, [this](int index) {
        m_pages->setCurrentIndex(index);
        Q_EMIT tabChanged(index);
    });
    m_tabs->setCurrent(tab);
    // Reads the index back from the tab bar, which has limited it to 0 or 1, instead of using the
    // raw argument. It also sets the page for tab 0, where no change is signalled.
    m_pages->setCurrentIndex(m_tabs->current());
}

void GroupDetailPhone::takeColumns()
{
    for (QScrollArea *scroll : std::as_const(m_scrolls))
        releaseColumn(scroll);
}

// Goes through the tab bar, so the page and tabChanged follow just as they do after a press.
void GroupDetailPhone::setTab(int index)
{
    m_tabs->setCurrent(index);
}

void GroupDetailPhone::setContentsCount(int topics)
{
    m_tabs->setLabels(QStringLiteral("Resumo"), groupContentsTabLabel(topics));
}

// An index without a page gives null.
QScrollArea *GroupDetailPhone::page(int index) const
{
    return m_scrolls.value(index);
}

ui::PullToRefresh *GroupDetailPhone::pull(int index) const
{
    return m_pulls.value(index);
}

// ---- not found ----

GroupNotFound::GroupNotFound(std::function<void()> onBack, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GroupNotFound"));
    const Responsive r(this);
    auto *column = new QVBoxLayout(this);
    // This stretch and the one at the end share the spare height, which centres the message
    // vertically.
    column->addStretch(1);
    column->addWidget(groupui::glyphView(groupui::glyph::SearchX, 44, kTabGrey), 0, Qt::AlignHCenter);
    column->addSpacing(ui::space::Px16);
    column->addWidget(cycleText(r, QStringLiteral("Grupo não encontrado"), 17, ui::FontWeight::Bold, cyclehome::White, 2), 0, Qt::AlignHCenter);
    column->addSpacing(ui::space::Px6);
    column->addWidget(cycleText(r, QStringLiteral("Ele pode ter sido excluído em outro dispositivo."), 13, ui::FontWeight::Regular, cyclehome::Grey, 0),
                      0, Qt::AlignHCenter);
    column->addSpacing(18);
    CycleButtonStyle style;
    style.foreground = cyclehome::White.color();
    style.border = cyclehome::GhostBorder.color();
    column->addWidget(new CycleButton(r, QStringLiteral("Voltar ao ciclo"), 0, style, std::move(onBack)), 0, Qt::AlignHCenter);
    column->addStretch(1);
}

} // namespace kelvra

#include "moc_group_detail_layouts.cpp"
