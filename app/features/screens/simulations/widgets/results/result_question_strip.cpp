/*
 * Builds a row of numbered question tiles, measures and places them, and adds bars to them once
 * reference figures arrive. The constructor creates every tile from the stored result, so the
 * strip is usable before any load. Each non-spontaneous show starts a coroutine, and a generation
 * counter shared by showing, hiding and loading decides whether its reply still counts. An
 * accepted reply is stored first, then pushed to the tiles, tooltips, subtitle and legend. A final
 * relayout gives the bars their height, because the tile area reads the stored reference to decide
 * whether bars exist.
 */
#include "features/screens/simulations/widgets/results/result_question_strip.h"

#include "core/utils/responsive.h"
#include "features/screens/simulations/widgets/home/sim_line_text.h"
#include "features/screens/simulations/widgets/home/sim_panel.h"
#include "features/screens/simulations/widgets/home/sim_section_header.h"
#include "features/screens/simulations/widgets/home/sim_tappable.h"
#include "features/screens/simulations/widgets/results/result_glyphs.h"
#include "core/motion/sim_motion.h"
#include "platform/async/async.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/tokens.h"
#include "platform/ui/tooltip.h"

#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
// Alpha of a tile's fill at rest and when fully hovered. The hover animation blends the two, so a
// value of 0.5 gives 0.20.
constexpr double kStripTileFill = 0.14;
constexpr double kStripTileFillHover = 0.26;
constexpr double kStripTileBorder = 0.6;
constexpr qreal kStripTickWidth = 2;
constexpr qreal kStripTrackRadius = 3;
constexpr qreal kStripLegendSwatch = 9;
constexpr qreal kStripLegendDashW = 12;
constexpr qreal kStripLegendDashH = 2;
constexpr int kStripLegendGap = 14;

// Legend entry: a swatch (or the expected rate's dash) and a small grey text.
class StripLegendEntry : public QWidget {
public:
    StripLegendEntry(QColor colour, QString text, bool dash) : m_colour(colour), m_text(std::move(text)), m_dash(dash)
    {
        // ResultQuestionStrip::legend() reads the entries back through this name, so it has to
        // stay equal to the painted text.
        setAccessibleName(m_text);
        setFixedSize(sizeHint());
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        // The mark, a 6 px gap and the text, rounded up so the last letter is not cut. A text 40.3
        // px wide beside a 9 px swatch gives 55.3, hence 56.
        const qreal w = (m_dash ? kStripLegendDashW : kStripLegendSwatch) + 6 + QFontMetricsF(font11()).horizontalAdvance(m_text);
        return {int(std::ceil(w)), 18};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_colour);
        const qreal mid = height() / 2.0;
        if (m_dash)
            p.drawRoundedRect(QRectF(0, mid - kStripLegendDashH / 2, kStripLegendDashW, kStripLegendDashH), 1, 1);
        else
            p.drawRoundedRect(QRectF(0, mid - kStripLegendSwatch / 2, kStripLegendSwatch, kStripLegendSwatch), 2, 2);
        p.setFont(font11());
        p.setPen(ui::color::TextMuted.color());
        // The same offset as in sizeHint(). If one changes without the other, the text no longer
        // fits the fixed width.
        const qreal x = (m_dash ? kStripLegendDashW : kStripLegendSwatch) + 6;
        p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }

private:
    static QFont font11() { return ui::font(ui::TextStyle{11, ui::FontWeight::Regular}); }
    QColor m_colour;
    QString m_text;
    bool m_dash;
};

// Places the tiles' tappables on one line or wrapped, for the width it is given.
class StripTileArea : public QWidget {
public:
    StripTileArea(ResultQuestionStrip *strip, qint64 count) : m_strip(strip), m_count(count)
    {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Wrapping makes the height depend on the width, and Qt layouts ask heightForWidth() only
        // when the policy carries this flag.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override { return place(width, false); }
    [[nodiscard]] QSize sizeHint() const override { return {320, heightForWidth(320)}; }
    void relayout()
    {
        // Bars can appear without any change of width, so no resize event is certain to follow.
        // The parent layout is told about the new height, and the tiles are placed at once for the
        // current width.
        updateGeometry();
        place(width(), true);
    }

protected:
    void resizeEvent(QResizeEvent *) override { place(width(), true); }

private:
    // Does both measuring and placing, so the reported height cannot drift from the real
    // positions. With apply false it only walks the tiles and returns the height; with apply true
    // it also moves them.
    int place(int width, bool apply) const
    {
        const result_strip::Layout layout = result_strip::layoutFor(m_count, width);
        // Without any reference figures the bar and its gap take no room. A bar of 10 would give a
        // tile height of 32 + 10 + 6 = 48, against 32 without one.
        const int bar = m_strip->reference().any() ? int(layout.barHeight) : 0;
        const int tileH = ResultStripTile::kBoxHeight + (bar > 0 ? bar + ResultStripTile::kBarGap : 0);
        const QList<ResultStripTile *> tiles = m_strip->tiles();
        qreal x = 0;
        qreal y = 0;
        for (ResultStripTile *tile : tiles) {
            // The x > 0 test keeps at least one tile on each line, even when a single tile is
            // wider than the area.
            if (layout.wrapped && x > 0 && x + layout.tileWidth > width) {
                x = 0;
                y += tileH + result_strip::kLineGap;
            }
            if (apply) {
                // Hands the tile back the percentages its bar already holds, since only the height
                // is new here. The values must therefore reach the tile before a relayout.
                tile->setReference(tile->bar()->roomPct(), tile->bar()->expectedPct(), bar);
                // The parent is the tappable wrapped around the tile, so the click area moves and
                // the tile follows through the tappable's layout. x stays fractional between
                // tiles, which keeps rounding errors from adding up.
                tile->parentWidget()->setGeometry(QRect(int(std::lround(x)), int(y), int(std::lround(layout.tileWidth)), tileH));
            }
            x += layout.tileWidth + result_strip::kTileGap;
        }
        return tiles.isEmpty() ? 0 : int(y) + tileH;
    }

    ResultQuestionStrip *m_strip;
    qint64 m_count;
};
} // namespace

ResultBarPainter::ResultBarPainter(QWidget *parent) : QWidget(parent)
{
    // Lets hover and clicks pass through the bar to the widgets beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ResultBarPainter::setInputs(std::optional<qint64> roomPct, std::optional<qint64> expectedPct, bool hovered)
{
    // Placement sends the same values again on every resize, and this return spares a repaint for
    // each of them.
    if (roomPct == m_room && expectedPct == m_expected && hovered == m_hovered)
        return;
    m_room = roomPct;
    m_expected = expectedPct;
    m_hovered = hovered;
    update();
}

void ResultBarPainter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const result_strip::Bar bar = result_strip::bar(size(), m_room, m_expected);
    p.setPen(Qt::NoPen);
    p.setBrush(sim_motion::kTrack);
    p.drawRoundedRect(bar.track, kStripTrackRadius, kStripTrackRadius);
    // Fill and tick are optional and drawn independently. The tick comes last so that it stays
    // visible on top of the fill.
    if (bar.fill) {
        p.setBrush(m_hovered ? ui::color::AccentLight.color() : ui::color::Accent.color());
        p.drawRoundedRect(*bar.fill, kStripTrackRadius, kStripTrackRadius);
    }
    if (bar.tick) {
        p.setPen(QPen(ui::color::Gold.color(), kStripTickWidth, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(*bar.tick);
    }
}

ResultStripTile::ResultStripTile(qint64 number, result_strip::Outcome outcome, QWidget *parent)
    : QWidget(parent), m_number(number), m_outcome(outcome), m_bar(new ResultBarPainter(this))
{
    // A tile starts without a bar; setReference() shows it once it is given a positive height.
    m_bar->hide();
    setAccessibleName(tooltipText());
}

void ResultStripTile::setReference(std::optional<qint64> roomPct, std::optional<qint64> expectedPct, int barHeight)
{
    m_room = roomPct;
    m_expected = expectedPct;
    m_barHeight = barHeight;
    m_bar->setVisible(barHeight > 0);
    // Uses the animation's target, not its current value, so new data arriving in the middle of a
    // fade keeps the right hover state.
    m_bar->setInputs(roomPct, expectedPct, m_hover.target() > 0.5);
    m_bar->setGeometry(0, 0, width(), barHeight);
    setAccessibleName(tooltipText());
    update();
}

void ResultStripTile::setHovered(bool hovered)
{
    // The tile's fill fades towards 1 or 0, while the bar gets the new state at once and switches
    // colour without a fade.
    m_hover.animateTo([this] { update(); }, hovered ? 1 : 0, ui::duration::Ms140);
    m_bar->setInputs(m_room, m_expected, hovered);
}

QString ResultStripTile::tooltipText() const
{
    return result_strip::tooltip(m_number, m_outcome, m_room, m_expected);
}

int ResultStripTile::preferredHeight() const
{
    // Has to match the tile height computed in StripTileArea::place().
    return kBoxHeight + (m_barHeight > 0 ? m_barHeight + kBarGap : 0);
}

void ResultStripTile::resizeEvent(QResizeEvent *)
{
    m_bar->setGeometry(0, 0, width(), m_barHeight);
}

void ResultStripTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ui::Rgba base{result_strip::outcomeColour(m_outcome).rgba()};
    // Measured from the bottom edge, which leaves the space above for the bar. The half pixel
    // inset puts the 1 px border on pixel centres, so it stays sharp and inside the widget.
    const QRectF box(0.5, height() - kBoxHeight + 0.5, width() - 1, kBoxHeight - 1);
    const double fill = ui::lerp(kStripTileFill, kStripTileFillHover, m_hover.value());
    p.setPen(QPen(base.withAlpha(kStripTileBorder).color(), 1));
    p.setBrush(base.withAlpha(fill).color());
    p.drawRoundedRect(box, ui::radius::Control, ui::radius::Control);
    p.setFont(ui::font(ui::TextStyle{12, ui::FontWeight::Bold}));
    p.setPen(base.color());
    p.drawText(box, Qt::AlignCenter, QString::number(m_number));
}

ResultQuestionStrip::ResultQuestionStrip(const SimulationResultModel &result, QString roomId, Loader loader,
                                         std::function<void()> openAnswerKey, QWidget *parent)
    : QWidget(parent), m_result(result), m_roomId(std::move(roomId)), m_loader(std::move(loader)), m_openAnswerKey(std::move(openAnswerKey))
{
    setObjectName(QStringLiteral("ResultQuestionStrip"));
    const Responsive sizes(this);
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(ui::space::Px16);
    // Shared by the header action and all the tiles. The callback is tested on each click, so an
    // empty one makes the click do nothing.
    std::function<void()> open = [this] {
        if (m_openAnswerKey)
            m_openAnswerKey();
    };
    m_header = new SimSectionHeader(sizes, {.title = QStringLiteral("Questão a questão"),
                                            .subtitle = subtitle(),
                                            .icon = {result_glyph::Strip},
                                            .color = ui::color::AccentLight,
                                            .actionLabel = QStringLiteral("Gabarito"),
                                            .onAction = open});
    col->addWidget(m_header);
    auto *area = new StripTileArea(this, m_result.total);
    m_tileArea = area;
    const QHash<qint64, bool> answers = result_strip::answersByNumber(m_result);
    // Tiles run from 1 to the total, not over the answers, so a question without an answer still
    // gets its tile. A total of 0 gives none.
    for (qint64 n = 1; n <= m_result.total; ++n) {
        auto *tile = new ResultStripTile(n, result_strip::outcome(answers, n));
        auto *tap = new SimTappable({}, open, area);
        // Makes the tile a child of the tappable. place() and applyReference() both depend on this
        // when they call parentWidget().
        tap->layout()->addWidget(tile);
        tap->setAccessibleName(tile->tooltipText());
        ui::Tooltip::attach(tap, tile->tooltipText());
        connect(tap, &SimTappable::hoveredChanged, tile, &ResultStripTile::setHovered);
        m_tiles.append(tile);
    }
    col->addWidget(area);
    m_legend = new QWidget;
    new ui::FlowLayout(kStripLegendGap, m_legend);
    m_legend->layout()->setContentsMargins(0, 0, 0, 0);
    col->addWidget(m_legend);
    rebuildLegend();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    const int pad = int(std::lround(sizes.space(ui::space::Px16)));
    outer->addWidget(new SimPanel(body, QMargins(pad, pad, pad, pad)));
}

ResultQuestionStrip::~ResultQuestionStrip() = default;

result_strip::Layout ResultQuestionStrip::currentLayout() const
{
    // Uses the tile area's width, not the strip's, because the panel's padding lies between them.
    return result_strip::layoutFor(m_result.total, m_tileArea->width());
}

QString ResultQuestionStrip::subtitle() const
{
    return m_reference.any() ? QStringLiteral("Errou junto com a sala ou só você? A barra conta.")
                             : QStringLiteral("Clique numa questão para ver no gabarito.");
}

QStringList ResultQuestionStrip::legend() const
{
    QStringList out;
    // Only direct children are taken, so widgets nested inside an entry would not be listed as
    // entries.
    for (QWidget *w : m_legend->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        out << w->accessibleName();
    return out;
}

int ResultQuestionStrip::heightForWidth(int width) const
{
    return layout() ? layout()->heightForWidth(width) : -1;
}

void ResultQuestionStrip::rebuildLegend()
{
    // Deleted at once instead of later, so that legend() never sees old entries beside the new
    // ones. Deleting a widget also takes it out of its layout.
    for (QWidget *w : m_legend->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        delete w;
    QLayout *flow = m_legend->layout();
    flow->addWidget(new StripLegendEntry(ui::color::Success, QStringLiteral("Certa"), false));
    flow->addWidget(new StripLegendEntry(ui::color::Danger, QStringLiteral("Errada"), false));
    flow->addWidget(new StripLegendEntry(ui::color::TextMuted, QStringLiteral("Em branco"), false));
    // The bar and tick entries depend on separate data, so with expected rates alone the legend
    // explains the tick and leaves out the bar.
    if (!m_reference.room.isEmpty())
        flow->addWidget(new StripLegendEntry(ui::color::Accent, QStringLiteral("Barra: quanto da sala acertou"), false));
    if (!m_reference.expected.isEmpty())
        flow->addWidget(new StripLegendEntry(ui::color::Gold, QStringLiteral("Traço: acerto esperado"), true));
}

void ResultQuestionStrip::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored, and do not start another load.
    if (event->spontaneous() || !m_loader)
        return;
    ++m_loadsStarted;
    // Raising the generation also makes any earlier load stale, so the latest showing wins.
    fireAndForget(load(++m_generation), "results strip reference");
}

void ResultQuestionStrip::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Invalidates a load still under way. Shown at 1 and hidden at 2, a reply that carries 1 is
    // dropped, and the next showing starts at 3.
    if (!event->spontaneous())
        ++m_generation;
}

QCoro::Task<> ResultQuestionStrip::load(quint64 generation)
{
    // The strip may be destroyed while the coroutine waits. What the call needs is copied into
    // locals, loader included, and after the wait members are reached only through this pointer
    // once it has been checked.
    QPointer<ResultQuestionStrip> self(this);
    const QString roomId = m_roomId;
    const bool multi = m_result.membersTotal > 1;
    Loader loader = m_loader;
    const result_strip::Reference reference = co_await loader(roomId, multi);
    if (!self || self->m_generation != generation)
        co_return;
    self->m_reference = reference;
    self->applyReference();
}

void ResultQuestionStrip::applyReference()
{
    // A question missing from either table gets no value, which differs from a value of 0. The
    // height of 0 hides the bar until the relayout below sets the real one.
    for (ResultStripTile *tile : m_tiles) {
        const auto room = m_reference.room.constFind(tile->number());
        const auto expected = m_reference.expected.constFind(tile->number());
        tile->setReference(room == m_reference.room.constEnd() ? std::nullopt : std::optional<qint64>(*room),
                           expected == m_reference.expected.constEnd() ? std::nullopt : std::optional<qint64>(*expected), 0);
        // Name and tooltip were set from the tile's text at construction, so both need refreshing
        // now that the text can include percentages.
        if (auto *tap = tile->parentWidget()) {
            tap->setAccessibleName(tile->tooltipText());
            if (ui::Tooltip *tip = ui::Tooltip::of(tap))
                tip->setText(tile->tooltipText());
        }
    }
    if (m_header && m_header->subtitleText())
        m_header->subtitleText()->setText(subtitle());
    rebuildLegend();
    // Must come after the loop above, because placement reads the percentages back from the bars.
    // The cast holds because the constructor stores nothing but a StripTileArea here.
    static_cast<StripTileArea *>(m_tileArea)->relayout();
    updateGeometry();
    Q_EMIT referenceChanged();
}

} // namespace kelvra

#include "moc_result_question_strip.cpp"
