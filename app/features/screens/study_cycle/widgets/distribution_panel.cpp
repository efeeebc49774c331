/*
 * Works out how a study round is shared between subjects and shows it as a card with warnings,
 * painted rows and one explaining sentence. DistributionModel::build flattens and sorts the
 * subjects; the panel keeps that model and turns it into widgets in rebuild(), which runs on the
 * first resize, when the form switches between wide and narrow, and on later new data. A row
 * computes its boxes in place() and paints into them afterwards. Lock presses and the short-block
 * action run as coroutines through the controller, whose changed signal merely refreshes the lock
 * buttons' enabled state.
 */
#include "features/screens/study_cycle/widgets/distribution_panel.h"

#include "core/utils/counted_word.h"

#include "core/theme/app_theme.h"
#include "core/utils/responsive.h"
#include "core/widgets/app_message.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "core/models/parse_hex_color.h"
#include "features/screens/study_cycle/utils/cycle_minutes_text.h"
#include "features/screens/study_cycle/widgets/cycle_card_glyphs.h"
#include "features/screens/study_cycle/widgets/home/cycle_button.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"
#include "features/screens/study_cycle/widgets/home/cycle_panel.h"
#include "features/screens/study_cycle/widgets/home/cycle_section_title.h"
#include "features/screens/study_cycle/widgets/weekly_lock_sheet.h"
#include "platform/async/async.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/pressable.h"
#include "platform/ui/tooltip.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

namespace distglyph {
// These are private-use code points: they show the named icon only in a font that defines them
// there, so they have to change together with the icon font.
inline constexpr char32_t Lock = 0xE10B;
inline constexpr char32_t LockOpen = 0xE10C;
inline constexpr char32_t Info = 0xE0F9;
inline constexpr char32_t CircleAlert = 0xE077;
} // namespace distglyph

// Column widths of the header and the wide rows, before the Responsive scale.
constexpr int kDistWeightColumn = 52;
constexpr int kDistTopicsColumn = 40;
constexpr int kDistBlocksColumn = 44;
constexpr int kDistLockColumn = 36;
// The width left after the fixed columns is split 4 to 3 between subject and hours. The header
// does this with layout stretches and the rows with arithmetic in place(), so both read these
// constants to stay aligned.
constexpr int kDistSubjectStretch = 4;
constexpr int kDistHoursStretch = 3;
constexpr QSize kDistDotsBox{22, 20};
constexpr qreal kDistDotsBaseShare = 0.08;
constexpr qreal kDistDotsValueShare = 0.22;
constexpr qreal kDistDotsBorderShare = 0.35;
constexpr qreal kDistBarHeight = 6;
constexpr qreal kDistWarningFillShare = 0.10;
constexpr qreal kDistWarningBorderShare = 0.35;
constexpr ui::Rgba kDistLockedGold{0xFFECC855};
constexpr ui::Rgba kDistUnlockedGrey{0xFF808080};
constexpr ui::Rgba kDistDivider{0xFF2E2E2E};

// Scales a design measure and rounds it to whole pixels. Header and rows both go through here, so
// equal constants give equal widths.
int distPx(const Responsive &r, qreal v) { return int(std::round(r.space(v))); }

// The subject's topics that are neither implicit nor archived, counted without a copy.
qsizetype distVisibleTopics(const StudyCycleSubject &subject)
{
    return std::count_if(subject.topics.cbegin(), subject.topics.cend(),
                         [](const StudyCycleTopic &t) { return !t.isImplicit && !t.isArchived; });
}

// The fill of a weight or difficulty box: the higher the value, the stronger the tint.
qreal distDotsFillShare(int value)
{
    // The clamp keeps the tint within its range for values outside 1 to 10. Value 1 gives 0.08 +
    // 0.22 × 0.1 = 0.102, value 5 gives 0.19 and value 10 gives 0.30.
    return kDistDotsBaseShare + kDistDotsValueShare * std::clamp(value, 1, 10) / 10.0;
}

// A target-0 badge: an icon whose tooltip also opens on a press.
class DistributionBadge : public ui::Pressable {
public:
    // The tooltip text doubles as the accessible name, since the icon alone says nothing to a
    // screen reader. The size is fixed to the glyph's, rounded up, which is the same figure
    // DistRowLook::badge reserves in the row; the two must agree or the bar would run into the
    // icon.
    DistributionBadge(const Responsive &r, char32_t glyph, QColor color, const QString &tooltip)
        : m_icon{glyph, r.icon(14), color}
    {
        const int side = int(std::ceil(m_icon.size));
        setFixedSize(side, side);
        ui::setAccessibleRole(this, QAccessible::Graphic);
        setAccessibleName(tooltip);
        setCursor(Qt::PointingHandCursor);
        ui::Tooltip::attach(this, tooltip);
        // Gives the explanation to someone who cannot hover. The tooltip is looked up at the time
        // of the press, and nothing happens if there is none.
        onPressed = [this] {
            if (ui::Tooltip *tip = ui::Tooltip::of(this))
                tip->showNow();
        };
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        m_icon.paint(p, QRectF(rect()));
    }

private:
    ui::IconGlyph m_icon;
};

// A box of the panel (a warning, the explainer): its content inside a padding on a
// rounded fill with a thin border.
class DistributionTintBox : public QWidget {
public:
    // Adding the content to the layout makes this box its parent, so it is deleted with the box.
    // The fill and border are painted here, behind the content.
    DistributionTintBox(const Responsive &r, QWidget *content, QColor fill, QColor border) : m_fill(fill), m_border(border)
    {
        auto *l = new QHBoxLayout(this);
        l->setContentsMargins(distPx(r, 12), distPx(r, 10), distPx(r, 12), distPx(r, 10));
        l->addWidget(content);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_border, ui::space::Hairline));
        p.setBrush(m_fill);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Px12, ui::radius::Px12);
    }

private:
    QColor m_fill;
    QColor m_border;
};

// The text column takes the spare width and the icon stays at the top, next to the first line when
// the text wraps. The object name is the same for each warning box, so it does not tell one
// warning from another.
QWidget *distWarning(const Responsive &r, const QString &text, const std::optional<QString> &actionLabel,
                     std::function<void()> action)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(distPx(r, ui::space::Px10));
    const qreal size = r.icon(16);
    auto *icon = new ui::IconGlyphView(ui::IconGlyph{cyclehome::glyph::TriangleAlert, size, cyclehome::Orange});
    icon->setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(distPx(r, ui::space::Px4));
    column->addWidget(cycleText(r, text, 12.5, ui::FontWeight::Regular, cyclehome::Grey, 0));
    // Both parts are needed: a label without an action would be a dead button, and an action
    // without a label would have nothing to show.
    if (actionLabel && action) {
        CycleButtonStyle style{QColor(cyclehome::Orange)};
        style.weight = ui::FontWeight::Bold;
        style.textPx = 12.5;
        style.height = 28;
        style.paddingH = 0;
        column->addWidget(new CycleButton(r, *actionLabel, 0, style, std::move(action)), 0, Qt::AlignLeft);
    }
    row->addLayout(column, 1);
    auto *box = new DistributionTintBox(r, content, cyclehome::Orange.withAlpha(kDistWarningFillShare),
                                        cyclehome::Orange.withAlpha(kDistWarningBorderShare));
    box->setObjectName(QStringLiteral("distributionWarning"));
    return box;
}

QWidget *distHeaderCell(const Responsive &r, const QString &text, Qt::Alignment align = Qt::AlignLeft)
{
    QWidget *t = cycleText(r, text, 10, ui::FontWeight::Bold, cyclehome::GreyDim, 1, 0.6);
    // With the Ignored policy the text's own width no longer counts. Otherwise a long heading
    // would claim extra room and shift the 4 to 3 split away from the one the rows compute.
    t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *box = new QWidget;
    auto *l = new QHBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(t, 1, align | Qt::AlignVCenter);
    return box;
}

// Has to mirror the wide branch of DistributionSubjectRow::place(): the same column order, fixed
// widths, stretches and gap. A column added or resized in one place only would leave the headings
// beside their values.
QWidget *distHeaderRow(const Responsive &r)
{
    auto *row = new QWidget;
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, distPx(r, ui::space::Px6));
    l->setSpacing(distPx(r, ui::space::Px6));
    l->addWidget(distHeaderCell(r, QStringLiteral("MATÉRIA")), kDistSubjectStretch);
    QWidget *weight = distHeaderCell(r, QStringLiteral("PESO"), Qt::AlignHCenter);
    weight->setFixedWidth(distPx(r, kDistWeightColumn));
    l->addWidget(weight);
    QWidget *difficulty = distHeaderCell(r, QStringLiteral("DIFIC."), Qt::AlignHCenter);
    difficulty->setFixedWidth(distPx(r, kDistWeightColumn));
    l->addWidget(difficulty);
    QWidget *topics = distHeaderCell(r, QStringLiteral("CONT."), Qt::AlignHCenter);
    topics->setFixedWidth(distPx(r, kDistTopicsColumn));
    l->addWidget(topics);
    l->addWidget(distHeaderCell(r, QStringLiteral("HORAS")), kDistHoursStretch);
    QWidget *blocks = distHeaderCell(r, QStringLiteral("BLOCOS"), Qt::AlignHCenter);
    blocks->setFixedWidth(distPx(r, kDistBlocksColumn));
    l->addWidget(blocks);
    // An empty cell over the lock buttons. Without it the two stretching columns would grow into
    // that space and every heading after the first would sit off its column.
    auto *lock = new QWidget;
    lock->setFixedWidth(distPx(r, kDistLockColumn));
    l->addWidget(lock);
    row->setObjectName(QStringLiteral("distributionHeader"));
    return row;
}

// What a row is drawn from.
struct DistRowInput {
    // Borrowed, and read only while the row is being constructed, which copies what it needs. The
    // model may therefore be replaced later without touching existing rows.
    const DistributionRow *row = nullptr;
    double share = 0;
    // Unset is shown as 0 blocks.
    std::optional<int> blocks;
    bool showGroup = false;
    bool busy = false;
    bool divider = false; // a thin line above the row
};

// The fonts and measures every row of one build shares.
struct DistRowLook {
    // Made once per rebuild and shared read-only by its rows, so fonts and metrics are not created
    // again for each subject. Measures are already scaled and rounded here; code that uses them
    // must not scale them a second time.
    explicit DistRowLook(const Responsive &r)
        : name(cyclehome::font(r, 13.5, ui::FontWeight::SemiBold)), label(cyclehome::font(r, 11)),
          cell(cyclehome::font(r, 12.5)), strong(cyclehome::font(r, 12.5, ui::FontWeight::Bold)),
          small(cyclehome::font(r, 11.5)), dots(cyclehome::font(r, 11, ui::FontWeight::Bold)),
          blocks(cyclehome::font(r, 12)), blocksWide(cyclehome::font(r, 12.5, ui::FontWeight::SemiBold)),
          gap(distPx(r, ui::space::Px6)), weightColumn(distPx(r, kDistWeightColumn)), topicsColumn(distPx(r, kDistTopicsColumn)),
          blocksColumn(distPx(r, kDistBlocksColumn)), lockColumn(distPx(r, kDistLockColumn)),
          dotsBox(distPx(r, kDistDotsBox.width()), distPx(r, kDistDotsBox.height())), bar(distPx(r, kDistBarHeight)),
          badge(int(std::ceil(r.icon(14)))), hoursMin(distPx(r, 40)), wideInset(distPx(r, ui::space::Px8)),
          narrowInset(distPx(r, ui::space::Px10)), lineGap(distPx(r, ui::space::Px6)), firstLine(distPx(r, 32)),
          barGap(distPx(r, ui::space::Px8)), nameMetrics(name), labelMetrics(label), strongMetrics(strong),
          smallMetrics(small), blocksMetrics(blocks)
    {
    }
    // Declared ahead of the metrics on purpose: members are initialised in declaration order, and
    // the metrics at the end are constructed from these fonts.
    QFont name, label, cell, strong, small, dots, blocks, blocksWide;
    int gap, weightColumn, topicsColumn, blocksColumn, lockColumn;
    QSize dotsBox;
    int bar, badge, hoursMin, wideInset, narrowInset, lineGap, firstLine, barGap;
    QFontMetrics nameMetrics, labelMetrics, strongMetrics, smallMetrics, blocksMetrics;
};

// Leaves the painter with its own font, pen and brush set. Callers that go on drawing text have to
// set theirs again, as the narrow row does between its two boxes.
void paintDistDots(QPainter &p, const QRect &box, int value, const QColor &color, const QFont &font)
{
    QColor fill = color;
    fill.setAlphaF(float(distDotsFillShare(value)));
    QColor border = color;
    border.setAlphaF(float(kDistDotsBorderShare));
    p.setPen(QPen(border, ui::space::Hairline));
    p.setBrush(fill);
    const QRectF r = QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(r, ui::radius::Px4, ui::radius::Px4);
    p.setFont(font);
    p.setPen(AppTheme::readableOnDark(color));
    // The number is printed as it is, even where the tint behind it was clamped.
    p.drawText(r, Qt::AlignCenter, QString::number(value));
}

// Draws the empty track first and the filled part over it. The fill is never shorter than the bar
// is high, so a tiny share still shows as a round dot: on a track 200 wide and 6 high, a share of
// 0.01 would give 2 pixels and is drawn as 6. A share of 0 or less draws the track alone.
void paintDistBar(QPainter &p, const QRect &track, double share, const QColor &color)
{
    p.setPen(Qt::NoPen);
    const qreal radius = track.height() / 2.0;
    p.setBrush(QColor(cyclehome::BarTrack));
    p.drawRoundedRect(QRectF(track), radius, radius);
    if (share <= 0)
        return;
    p.setBrush(color);
    p.drawRoundedRect(QRectF(track.left(), track.top(), std::max<qreal>(track.height(), track.width() * share), track.height()), radius,
                      radius);
}

// The spot of a painted row over its two Rodízio dashes, which carries their tooltip.
class DistributionTipSpot : public QWidget {
public:
    DistributionTipSpot(const QString &tip, QWidget *parent) : QWidget(parent)
    {
        ui::setAccessibleRole(this, QAccessible::StaticText);
        setAccessibleName(QStringLiteral("– –"));
        ui::Tooltip::attach(this, tip);
    }
};

// One subject's row, painted whole: the name block, the weight and difficulty boxes (or
// the Rodízio dashes), the topic count, the share bar with its hours and the blocks; the
// lock button and a target-0 badge are its only children. Wide, one line under the
// header's columns; narrow, three lines. It is announced by the subject's name with the
// texts it shows as its description.
//
//   wide:    Matemática      [8]  [7]   12   ██████── 3h20    4   🔓
//            ENEM
//   narrow:  Matemática                          4 blocos   🔓
//            ████████████████████████────────── ⚠ 3h20
//            Peso [8]  Dific. [7]                 15 conteúdos
class DistributionSubjectRow : public QWidget {
public:
    // Copies the subject and the group's label and colour, so the row does not depend on the model
    // after this. A row is either wide or narrow for its whole life; a change of form makes the
    // panel build new rows. onLock is handed to the lock button and goes unused for a Rodízio
    // subject, which has none.
    DistributionSubjectRow(const Responsive &r, std::shared_ptr<const DistRowLook> look, const DistRowInput &in, bool wide,
                           std::function<void()> onLock)
        : m_look(std::move(look)), m_group(in.row->group.label), m_color(parseHexColor(in.row->group.colorHex).color()),
          m_subject(in.row->subject), m_rodizio(in.row->group.mode == StudyGroupMode::rodizio), m_wide(wide),
          m_showGroup(in.showGroup), m_divider(in.divider), m_share(in.share), m_blocks(in.blocks.value_or(0)),
          m_hours(DistributionPanel::hm(m_subject.targetMinutes()))
    {
        setObjectName(QStringLiteral("distributionRow:") + m_subject.id);
        ui::setAccessibleRole(this, QAccessible::Row);
        setAccessibleName(m_subject.name);
        setAccessibleDescription(description());
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // Rodízio subjects cannot be locked, so m_lock stays null and lock(), place() and the
        // panel's button map have to allow for that.
        if (!m_rodizio) {
            const bool locked = m_subject.lockedMinutesWeek.has_value();
            m_lock = CycleButton::icon(r, locked ? distglyph::Lock : distglyph::LockOpen,
                                       locked ? kDistLockedGold.color() : kDistUnlockedGrey.color(),
                                       locked ? QStringLiteral("Destravar (voltar a distribuir por peso)")
                                              : QStringLiteral("Travar horas desta matéria"),
                                       std::move(onLock));
            m_lock->setParent(this);
            // Sets the starting state for a row built during a save; later changes come through
            // DistributionPanel::applyBusy().
            m_lock->setEnabled(!in.busy);
        }
        // The same test as in badgeTooltip(), which returns an empty text for any other target, so
        // a badge always has something to say.
        if (m_subject.targetMinutes() == 0) {
            const bool mastered = m_subject.isFullyMastered();
            m_badge = new DistributionBadge(r, mastered ? cyclehome::glyph::BadgeCheck : distglyph::CircleAlert,
                                            mastered ? cyclehome::Green : cyclehome::Orange, DistributionPanel::badgeTooltip(m_subject));
            m_badge->setParent(this);
        }
        if (m_rodizio && m_wide)
            m_tipSpot = new DistributionTipSpot(DistributionPanel::rodizioSentence(), this);
        // The real width is not known yet, so a typical one stands in. That matters only to a
        // narrow Rodízio row, whose wrapped sentence depends on the width; resizeEvent corrects
        // it.
        setFixedHeight(heightFor(m_wide ? 900 : 360));
    }

    [[nodiscard]] CycleButton *lock() const { return m_lock; }

    // Only the narrow Rodízio row wraps text, so it alone changes height with its width. The other
    // forms keep the height set in the constructor.
    [[nodiscard]] bool hasHeightForWidth() const override { return !m_wide && m_rodizio; }
    [[nodiscard]] int heightForWidth(int width) const override { return heightFor(width); }
    [[nodiscard]] QSize sizeHint() const override { return QSize(320, heightFor(width() > 0 ? width() : 360)); }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // The boxes are placed before the height is corrected. Setting a new height brings another
        // resize, which places them again; it settles there because heightFor() depends on the
        // width alone, so the second pass finds the height already right.
        place();
        if (hasHeightForWidth() && height() != heightFor(width()))
            setFixedHeight(heightFor(width()));
    }

    void paintEvent(QPaintEvent *) override
    {
        const DistRowLook &k = *m_look;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_divider)
            p.fillRect(QRect(0, 0, width(), 1), QColor(kDistDivider));
        paintNameBlock(p);
        if (m_wide) {
            const int cy = height() / 2;
            // The weight box carries the group's colour and the difficulty box a fixed orange. For
            // a Rodízio subject paintWeight() puts a dash in both.
            paintWeight(p, m_weightBox, m_subject.weight, m_color);
            paintWeight(p, m_difficultyBox, m_subject.difficulty, cyclehome::Orange);
            p.setFont(k.cell);
            p.setPen(QColor(cyclehome::Grey));
            p.drawText(m_topicsBox, Qt::AlignCenter, QString::number(distVisibleTopics(m_subject)));
            paintShareLine(p, m_shareBox, cy);
            p.setFont(k.blocksWide);
            p.setPen(QColor(cyclehome::Grey));
            p.drawText(m_blocksBox, Qt::AlignCenter, QString::number(m_blocks));
            return;
        }
        p.setFont(k.blocks);
        p.setPen(QColor(cyclehome::GreyDim));
        p.drawText(m_blocksBox, Qt::AlignRight | Qt::AlignVCenter, blocksWord());
        paintShareLine(p, m_shareBox, m_shareBox.center().y());
        p.setFont(k.small);
        p.setPen(QColor(cyclehome::GreyDim));
        const QString topics = counted(m_subject.topics.size(), QStringLiteral("conteúdo"), QStringLiteral("conteúdos"));
        if (m_rodizio) {
            p.drawText(m_thirdBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, DistributionPanel::rodizioSentence());
        } else {
            const QFontMetrics &fm = k.smallMetrics;
            // x moves along the line like a cursor. With a label 28 wide, a gap of 6 and a box 22
            // wide, the first box starts at 34 and the second label at 34 + 22 + 2 × 6 = 68; the
            // double gap separates the two pairs.
            int x = m_thirdBox.left();
            const QRect line = m_thirdBox;
            const QString weight = QStringLiteral("Peso");
            p.drawText(QRect(x, line.top(), fm.horizontalAdvance(weight), line.height()), Qt::AlignVCenter, weight);
            x += fm.horizontalAdvance(weight) + k.gap;
            paintDistDots(p, QRect(QPoint(x, line.center().y() - k.dotsBox.height() / 2), k.dotsBox), m_subject.weight, m_color, k.dots);
            x += k.dotsBox.width() + 2 * k.gap;
            const QString difficulty = QStringLiteral("Dific.");
            // paintDistDots() has changed the font and pen, so both are set again before the next
            // label.
            p.setFont(k.small);
            p.setPen(QColor(cyclehome::GreyDim));
            p.drawText(QRect(x, line.top(), fm.horizontalAdvance(difficulty), line.height()), Qt::AlignVCenter, difficulty);
            x += fm.horizontalAdvance(difficulty) + k.gap;
            paintDistDots(p, QRect(QPoint(x, line.center().y() - k.dotsBox.height() / 2), k.dotsBox), m_subject.difficulty,
                          cyclehome::Orange, k.dots);
            p.setFont(k.small);
            p.setPen(QColor(cyclehome::GreyDim));
        }
        // Relies on the small font and the dim pen being current. Each branch above ends in that
        // state, and a new branch has to do so too.
        p.drawText(m_topicsBox, Qt::AlignRight | Qt::AlignVCenter, topics);
    }

private:
    [[nodiscard]] QString blocksWord() const
    {
        return QString::number(m_blocks) + (m_blocks == 1 ? QStringLiteral(" bloco") : QStringLiteral(" blocos"));
    }

    // The texts the row shows, in reading order.
    [[nodiscard]] QString description() const
    {
        QStringList parts;
        if (m_showGroup)
            parts << m_group;
        const QString visible = QString::number(distVisibleTopics(m_subject)) + QStringLiteral(" conteúdos");
        const QString all = QString::number(m_subject.topics.size()) + QStringLiteral(" conteúdos");
        if (m_wide) {
            parts << (m_rodizio ? QStringLiteral("Peso –") : QStringLiteral("Peso %1").arg(m_subject.weight))
                  << (m_rodizio ? QStringLiteral("Dific. –") : QStringLiteral("Dific. %1").arg(m_subject.difficulty)) << visible
                  << m_hours << blocksWord();
        } else {
            parts << blocksWord() << m_hours;
            if (m_rodizio)
                parts << DistributionPanel::rodizioSentence();
            else
                parts << QStringLiteral("Peso %1").arg(m_subject.weight) << QStringLiteral("Dific. %1").arg(m_subject.difficulty);
            parts << all;
        }
        return parts.join(QStringLiteral(", "));
    }

    // Used for measuring in heightFor() and place() and for centring in paintNameBlock(), so the
    // group line is counted in each of them or in none.
    [[nodiscard]] int nameBlockHeight() const
    {
        return m_look->nameMetrics.height() + (m_showGroup ? m_look->labelMetrics.height() : 0);
    }

    // For Rodízio, the sentence wraps in what the topic count leaves over. At width 340 with a
    // count 80 wide and a gap of 6 it gets 254 pixels; the 10000 is just a height it will not
    // reach. The minimum of 40 keeps the wrap width positive in a very narrow row. For other
    // subjects the line is as high as the taller of text and box.
    [[nodiscard]] int thirdLineHeight(int width) const
    {
        const QFontMetrics &fm = m_look->smallMetrics;
        if (!m_rodizio)
            return std::max(fm.height(), m_look->dotsBox.height());
        const QString topics = counted(m_subject.topics.size(), QStringLiteral("conteúdo"), QStringLiteral("conteúdos"));
        const int textWidth = std::max(40, width - fm.horizontalAdvance(topics) - m_look->gap);
        return fm.boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, DistributionPanel::rodizioSentence()).height();
    }

    // Wide, the tallest cell decides. Narrow, three lines, two gaps and both insets add up: insets
    // of 10, lines of 32, 16 and 20 and gaps of 6 give 20 + 32 + 6 + 16 + 6 + 20 = 100. place()
    // walks down the same sums, so a change here needs the matching change there.
    [[nodiscard]] int heightFor(int width) const
    {
        const DistRowLook &k = *m_look;
        if (m_wide)
            return 2 * k.wideInset + std::max({nameBlockHeight(), k.dotsBox.height(), k.strongMetrics.height()});
        const int first = std::max(nameBlockHeight(), k.firstLine);
        const int second = std::max(k.badge, k.strongMetrics.height());
        return 2 * k.narrowInset + first + k.lineGap + second + k.lineGap + thirdLineHeight(width);
    }

    // Computes each box that paintEvent() draws into and moves the child widgets, from the current
    // width and height. Painting does no layout of its own, so anything that alters a measured
    // text or size has to bring the row back through here.
    void place()
    {
        const DistRowLook &k = *m_look;
        const int w = width();
        const int h = height();
        // The button is made square from its preferred height and then centred in the lock column.
        // Without a lock the column stays empty, which keeps the other columns in line.
        const int lockSide = m_lock ? m_lock->sizeHint().height() : 0;
        if (m_wide) {
            // Seven columns have six gaps between them. At scale 1 with a gap of 6 this is 104 +
            // 40 + 44 + 36 + 36 = 260, so a row 700 wide has 440 left to share.
            const int fixed = 2 * k.weightColumn + k.topicsColumn + k.blocksColumn + k.lockColumn + 6 * k.gap;
            const int flexible = std::max(0, w - fixed);
            // Integer division rounds down, and hours takes the rest, so no pixel is lost: 440 × 4
            // / 7 gives 251 for the subject and 189 for the hours.
            const int subject = flexible * kDistSubjectStretch / (kDistSubjectStretch + kDistHoursStretch);
            const int hours = flexible - subject;
            int x = 0;
            m_nameBox = QRect(0, 0, subject, h);
            x += subject + k.gap;
            m_weightBox = QRect(x, 0, k.weightColumn, h);
            x += k.weightColumn + k.gap;
            m_difficultyBox = QRect(x, 0, k.weightColumn, h);
            x += k.weightColumn + k.gap;
            m_topicsBox = QRect(x, 0, k.topicsColumn, h);
            x += k.topicsColumn + k.gap;
            m_shareBox = QRect(x, 0, hours, h);
            x += hours + k.gap;
            m_blocksBox = QRect(x, 0, k.blocksColumn, h);
            x += k.blocksColumn + k.gap;
            if (m_lock)
                m_lock->setGeometry(x + (k.lockColumn - lockSide) / 2, (h - lockSide) / 2, lockSide, lockSide);
            // One spot over both dashes carries the Rodízio sentence.
            if (m_tipSpot)
                m_tipSpot->setGeometry(m_weightBox.left(), (h - k.dotsBox.height()) / 2, m_difficultyBox.right() - m_weightBox.left() + 1,
                                       k.dotsBox.height());
            placeBadge(m_shareBox, h / 2);
            return;
        }
        const int first = std::max(nameBlockHeight(), k.firstLine);
        int y = k.narrowInset;
        const int lockX = w - k.lockColumn;
        if (m_lock)
            m_lock->setGeometry(lockX + (k.lockColumn - lockSide) / 2, y + (first - lockSide) / 2, lockSide, lockSide);
        const QFontMetrics &blocks = k.blocksMetrics;
        const int blocksWidth = blocks.horizontalAdvance(blocksWord());
        // The first line is laid out from the right: lock column, then the blocks text at its
        // exact width, and the name gets what remains. The name is elided when painted, so it is
        // the part that gives way in a narrow row.
        m_blocksBox = QRect(lockX - k.gap - blocksWidth, y, blocksWidth, first);
        m_nameBox = QRect(0, y, std::max(0, m_blocksBox.left() - k.gap), first);
        y += first + k.lineGap;
        const int second = std::max(k.badge, k.strongMetrics.height());
        m_shareBox = QRect(0, y, w, second);
        placeBadge(m_shareBox, m_shareBox.center().y());
        y += second + k.lineGap;
        const QFontMetrics &small = k.smallMetrics;
        const QString topics = counted(m_subject.topics.size(), QStringLiteral("conteúdo"), QStringLiteral("conteúdos"));
        const int topicsWidth = small.horizontalAdvance(topics);
        const int third = thirdLineHeight(w);
        // The count keeps its full width on the right and the weights or the Rodízio sentence get
        // the rest. The same width and gap are subtracted in thirdLineHeight(); if they differed,
        // the sentence could wrap into more lines than were measured.
        m_topicsBox = QRect(w - topicsWidth, y, topicsWidth, third);
        m_thirdBox = QRect(0, y, std::max(0, w - topicsWidth - k.gap), third);
    }

    // The bar takes the share box less the hours text (and the badge before it).
    void placeBadge(const QRect &box, int cy)
    {
        const DistRowLook &k = *m_look;
        // The minimum width lines up the bars of rows with short texts such as a few minutes; a
        // longer text widens its own column and shortens its bar.
        const int hoursWidth = std::max(k.hoursMin, k.strongMetrics.horizontalAdvance(m_hours));
        // QRect::right() is the last pixel inside, hence the + 1. In a box 200 wide from 0, hours
        // of 40 start at 160. With a bar gap of 8 and a badge of 14 the badge sits at 138 and the
        // bar ends at 130; without a badge it ends at 152.
        m_hoursBox = QRect(box.right() + 1 - hoursWidth, box.top(), hoursWidth, box.height());
        int barRight = m_hoursBox.left() - k.barGap;
        if (m_badge) {
            m_badge->move(barRight - k.badge, cy - k.badge / 2);
            barRight -= k.badge + k.barGap;
        }
        // The width stops at 0 when the hours and the badge take up the whole box.
        m_barBox = QRect(box.left(), cy - k.bar / 2, std::max(0, barRight - box.left()), k.bar);
    }

    // Centres the name, or the name with the group under it, in the name box. Both texts are cut
    // with an ellipsis at the box width, so they do not run into the next column.
    void paintNameBlock(QPainter &p) const
    {
        const DistRowLook &k = *m_look;
        const QFontMetrics &name = k.nameMetrics;
        const int total = nameBlockHeight();
        int y = m_nameBox.top() + (m_nameBox.height() - total) / 2;
        p.setFont(k.name);
        p.setPen(QColor(cyclehome::White));
        p.drawText(QRect(m_nameBox.left(), y, m_nameBox.width(), name.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   name.elidedText(m_subject.name, Qt::ElideRight, m_nameBox.width()));
        if (!m_showGroup)
            return;
        y += name.height();
        const QFontMetrics &label = k.labelMetrics;
        p.setFont(k.label);
        p.setPen(QColor(cyclehome::GreyDim));
        p.drawText(QRect(m_nameBox.left(), y, m_nameBox.width(), label.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   label.elidedText(m_group, Qt::ElideRight, m_nameBox.width()));
    }

    void paintWeight(QPainter &p, const QRect &column, int value, const QColor &color) const
    {
        const DistRowLook &k = *m_look;
        if (m_rodizio) {
            p.setFont(k.cell);
            p.setPen(QColor(cyclehome::GreyDim));
            p.drawText(column, Qt::AlignCenter, QStringLiteral("–"));
            return;
        }
        paintDistDots(p, QRect(column.center() - QPoint(k.dotsBox.width() / 2, k.dotsBox.height() / 2), k.dotsBox), value, color, k.dots);
    }

    // Draws into the bar and hours boxes that placeBadge() set, so the line already leaves room
    // for a badge. The badge paints itself as a child widget.
    void paintShareLine(QPainter &p, const QRect &, int) const
    {
        paintDistBar(p, m_barBox, m_share, m_color);
        p.setFont(m_look->strong);
        p.setPen(QColor(cyclehome::White));
        p.drawText(m_hoursBox, Qt::AlignRight | Qt::AlignVCenter, m_hours);
    }

    std::shared_ptr<const DistRowLook> m_look;
    QString m_group;
    QColor m_color;
    // Must stay declared before m_hours, which the constructor computes from this copy rather than
    // from its input.
    StudyCycleSubject m_subject;
    bool m_rodizio;
    bool m_wide;
    bool m_showGroup;
    bool m_divider;
    double m_share;
    int m_blocks;
    QString m_hours;
    CycleButton *m_lock = nullptr;
    DistributionBadge *m_badge = nullptr;
    DistributionTipSpot *m_tipSpot = nullptr;
    // Written by place() and placeBadge() and only read while painting. The third box is used by
    // the narrow form alone.
    QRect m_nameBox, m_weightBox, m_difficultyBox, m_topicsBox, m_shareBox, m_barBox, m_hoursBox, m_blocksBox, m_thirdBox;
};

// Shares DistributionTintBox with the warnings but uses neutral colours, so it reads as a note and
// not as a problem.
QWidget *distExplainer(const Responsive &r, const QString &text)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(distPx(r, ui::space::Px8));
    const qreal size = r.icon(15);
    auto *icon = new ui::IconGlyphView(ui::IconGlyph{distglyph::Info, size, cyclehome::GreyDim});
    icon->setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(cycleText(r, text, 12.5, ui::FontWeight::Regular, cyclehome::Grey, 0), 1);
    auto *box = new DistributionTintBox(r, content, cyclehome::NoteBox, cyclehome::PanelBorder);
    box->setObjectName(QStringLiteral("distributionExplainer"));
    return box;
}

// Accepts null, so it can be called after a wait with a controller that may have been destroyed; a
// general sentence then stands in for the missing error.
QString distErrorText(const StudyCycleController *controller)
{
    return controller && controller->lastError() ? *controller->lastError() : QStringLiteral("Não deu certo.");
}

} // namespace

// ---- the model ----

int DistributionModel::blocksFigure(const StudyCycleSubject &subject) const
{
    // With the round's blocks at hand, a subject without any counts as 0. Without them the planned
    // figure is used, so the column does not fall to zeros while the list is empty.
    return blocksLoaded ? blocksBySubject.value(subject.id, 0) : subject.planRoundBlocks;
}

double DistributionModel::shareOf(const StudyCycleSubject &subject) const
{
    // Guards the division when there are no rows or when no subject has any time.
    if (maxTargetSeconds < 1)
        return 0;
    return std::clamp(double(subject.targetSecondsWeek) / double(maxTargetSeconds), 0.0, 1.0);
}

// Flattens the groups into one list of subjects, leaving out those without topics, and derives the
// figures the panel shows from it. A groupId narrows the rows, and with them the maximum and the
// total, to that group, so shares and percentages are then relative to the group. An unknown
// groupId gives no rows, and the panel stays empty.
DistributionModel DistributionModel::build(const StudyCycleState &state, const std::optional<QString> &groupId,
                                           const QList<StudyBlock> &roundBlocks)
{
    DistributionModel m;
    const QList<StudyCycleGroup> engine = state.engineGroups();
    for (const StudyCycleGroup &g : engine) {
        if (groupId && g.id != *groupId)
            continue;
        for (const StudyCycleSubject &s : g.subjects())
            if (!s.topics.isEmpty())
                m.rows.append(DistributionRow{g, s});
    }
    // Largest target first. The stable sort keeps subjects with equal targets in group and subject
    // order, so they do not change places between rebuilds.
    std::stable_sort(m.rows.begin(), m.rows.end(), [](const DistributionRow &a, const DistributionRow &b) {
        return a.subject.targetSecondsWeek > b.subject.targetSecondsWeek;
    });
    // After the sort the first row holds the maximum, which becomes the full bar. Targets of 7200,
    // 3600 and 3600 seconds give shares of 1, 0.5 and 0.5 and a round total of 14400.
    if (!m.rows.isEmpty())
        m.maxTargetSeconds = m.rows.front().subject.targetSecondsWeek;
    for (const DistributionRow &row : m.rows)
        m.roundTotalSeconds += row.subject.targetSecondsWeek;
    // Counts the engine's groups, not those that ended up with rows; with a group chosen, its name
    // under each subject would add nothing.
    m.showGroup = !groupId && engine.size() >= 2;
    // An empty list is taken as not loaded, which switches blocksFigure() to the plan's numbers.
    m.blocksLoaded = !roundBlocks.isEmpty();
    for (const StudyBlock &b : roundBlocks)
        m.blocksBySubject[b.subjectId] += 1;
    return m;
}

// ---- texts ----

QString DistributionPanel::hm(qint64 minutes)
{
    return formatCycleMinutes(minutes);
}

QString DistributionPanel::rodizioSentence()
{
    return QStringLiteral("No Rodízio, peso e dificuldade não contam: cada matéria leva as sessões que você pediu.");
}

// offersShortBlocks may be null when the caller wants the text alone. The flag and the sentence
// come from the same condition, so the button appears exactly when the text speaks of shorter
// blocks.
QString DistributionPanel::floorsWarningText(const StudyCycleState &state, bool *offersShortBlocks)
{
    const int pool = state.poolMinutesWeek;
    const int block = state.blockMinutes;
    // Also protects the divisions below: a block longer than the short one is above zero. With a
    // short block of 25, a pool of 600 minutes and blocks of 50, the sentence compares 24 blocks
    // with 12.
    const bool offer = block > kShortBlockMinutes && pool > 0;
    if (offersShortBlocks)
        *offersShortBlocks = offer;
    QString text = QStringLiteral("Muitas matérias para pouco tempo: o tempo de cada rodada vai pelo peso. As de peso maior levam mais "
                                  "blocos, e as de peso menor entram de tempos em tempos.");
    if (offer)
        text += QStringLiteral(" Com blocos de %1 min, suas ").arg(kShortBlockMinutes) + hm(pool)
            + QStringLiteral(" por semana viram %1 blocos em vez de %2.").arg(pool / kShortBlockMinutes).arg(pool / block);
    else
        text += QStringLiteral(" Para caber todas, aumente seu tempo por semana.");
    return text;
}

// Several warnings can apply at once; they are shown in the order they are appended here. The
// state supplies the two oversubscribed flags, while the round length is judged here from the
// total of the displayed rows.
QList<DistributionWarningText> DistributionPanel::warnings(const StudyCycleState &state, bool groupSet, qint64 roundTotalSeconds)
{
    QList<DistributionWarningText> out;
    const int pool = state.poolMinutesWeek;
    if (state.locksOverSubscribed)
        out.append({DistributionWarningKind::locks,
                    QStringLiteral("Suas travas de horas passam das ") + hm(pool)
                        + QStringLiteral(" que você tem por semana, então reduzimos todas proporcionalmente.")});
    // With a single group chosen the total covers just that group, while the pool is for the whole
    // week, so the comparison is skipped. The pool test also keeps the division below from
    // dividing by zero.
    if (!groupSet && pool > 0) {
        const double total = double(roundTotalSeconds) / 60.0;
        // The slack factor lets a round run somewhat over one week before this is mentioned. The
        // number of weeks is rounded up: 1500 minutes against a pool of 600 is 2.5 and is told as
        // 3.
        if (total > kRoundLengthSlack * pool)
            out.append({DistributionWarningKind::roundLength,
                        QStringLiteral("Sua rodada tem ") + hm(std::llround(total)) + QStringLiteral(" de estudo e você reservou ")
                            + hm(pool) + QStringLiteral(" por semana: ela leva umas ")
                            + QString::number(qint64(std::ceil(total / pool)))
                            + QStringLiteral(" semanas. Tudo bem, a rodada não vence. Você continua de onde parou.")});
    }
    if (state.floorsOverSubscribed) {
        bool offer = false;
        DistributionWarningText w{DistributionWarningKind::floors, floorsWarningText(state, &offer)};
        // The label is what makes rebuild() attach the action. It spells the 25 out, as does the
        // message in useShortBlocks(), so both texts must follow a change of kShortBlockMinutes.
        if (offer)
            w.actionLabel = QStringLiteral("Usar blocos de 25 min");
        out.append(w);
    }
    return out;
}

// Explains one row by the rule that set its time, tested in order: sessions asked for in Rodízio,
// then a lock, then weight, difficulty and topic count. A Rodízio subject that also has a lock is
// therefore explained by its sessions.
QString DistributionPanel::explainerText(const DistributionRow &row, qint64 roundTotalSeconds)
{
    const StudyCycleSubject &s = row.subject;
    QString reason;
    if (row.group.mode == StudyGroupMode::rodizio) {
        // Falls back to the planned blocks when no number of sessions is stored.
        reason = QStringLiteral("porque você pediu %1 sessões por rodada").arg(s.sessionsPerRound.value_or(s.planRoundBlocks));
    } else if (s.lockedMinutesWeek) {
        reason = QStringLiteral("porque você travou em ") + hm(*s.lockedMinutesWeek);
    } else {
        const qsizetype n = distVisibleTopics(s);
        const QString topics = n == 0 ? QStringLiteral("ser estudada como um todo")
                                      : QString::number(n) + (n == 1 ? QStringLiteral(" conteúdo") : QStringLiteral(" conteúdos"));
        reason = QStringLiteral("por ter peso %1, dificuldade %2 e ").arg(s.weight).arg(s.difficulty) + topics;
    }
    // Rounded to a whole percentage of the round: 3600 of 14400 seconds gives 25. A total below
    // one second gives 0 instead of a division by zero.
    const qint64 percent = roundTotalSeconds < 1 ? 0 : std::llround(double(s.targetSecondsWeek) / double(roundTotalSeconds) * 100.0);
    return s.name + QStringLiteral(" recebe ") + hm(s.targetMinutes()) + QLatin1Char(' ') + reason + QStringLiteral(", ")
        + QString::number(percent) + QStringLiteral("% da rodada.");
}

// A target of zero has two quite different causes, a fully mastered subject or a round too short
// for it; the row picks the badge's icon and colour by the same test.
QString DistributionPanel::badgeTooltip(const StudyCycleSubject &subject)
{
    if (subject.targetMinutes() != 0)
        return {};
    return subject.isFullyMastered()
        ? QStringLiteral("Todo o conteúdo já foi dominado, só revisão agora.")
        : QStringLiteral("Não coube nesta rodada. Com pouco tempo, as matérias se revezam pelo peso e esta entra numa próxima.");
}

// ---- the panel ----

DistributionPanel::DistributionPanel(StudyCycleController *controller, std::shared_ptr<const StudyCycleState> state,
                                     std::optional<QString> groupId, QList<StudyBlock> roundBlocks, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_state(std::move(state)), m_groupId(std::move(groupId)),
      m_roundBlocks(std::move(roundBlocks))
{
    setObjectName(QStringLiteral("distributionPanel"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    // Only the model is made here. The widgets wait for the first resize, because the width
    // decides which form the rows take.
    if (m_state)
        m_model = DistributionModel::build(*m_state, m_groupId, m_roundBlocks);
    // The signal updates the buttons' enabled state and nothing else; new figures arrive through
    // setData().
    if (m_controller)
        connect(m_controller, &StudyCycleController::changed, this, &DistributionPanel::applyBusy);
}

DistributionPanel::~DistributionPanel() = default;

// Replaces the data but keeps the chosen group. A null state leaves an empty model, which removes
// the card. Before the first resize m_wide is unset and there is nothing to rebuild yet.
void DistributionPanel::setData(std::shared_ptr<const StudyCycleState> state, QList<StudyBlock> roundBlocks)
{
    m_state = std::move(state);
    m_roundBlocks = std::move(roundBlocks);
    m_model = m_state ? DistributionModel::build(*m_state, m_groupId, m_roundBlocks) : DistributionModel{};
    if (m_wide)
        rebuild();
}

bool DistributionPanel::wideFor(int width) const
{
    // The rows get the card's width less its padding on both sides.
    return width - 2 * cyclehome::PanelPadding >= kWideRowsFrom;
}

void DistributionPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = wideFor(event->size().width());
    // Rebuilds only on the first size and when the form changes. Other width changes are handled
    // by the rows' own resize, so dragging the window does not recreate the card each time.
    if (!m_wide || *m_wide != wide) {
        m_wide = wide;
        rebuild();
    }
}

int DistributionPanel::heightForWidth(int width) const
{
    // The size questions are passed on to the layout, so the answers follow whatever card is in it
    // at the moment.
    return layout() ? layout()->heightForWidth(width) : 0;
}

QSize DistributionPanel::sizeHint() const
{
    return layout() ? layout()->sizeHint() : QSize();
}

QSize DistributionPanel::minimumSizeHint() const
{
    return layout() ? layout()->minimumSize() : QSize();
}

// Null for a subject without a row or without a lock. The button belongs to the current card, so
// the pointer must not be kept across a rebuild.
CycleButton *DistributionPanel::lockButton(const QString &subjectId) const
{
    return m_lockButtons.value(subjectId, nullptr);
}

void DistributionPanel::applyBusy()
{
    const bool busy = m_controller && m_controller->busy();
    // A button whose enabled state equals busy is in the wrong state and gets flipped; the rest
    // are left alone.
    for (CycleButton *b : std::as_const(m_lockButtons))
        if (b->isEnabled() == busy)
            b->setEnabled(!busy);
}

// Throws the card away and builds a new one from the state, the model and m_wide, so the model has
// to be up to date before the call. Nothing of the old card is reused. Without a state or rows the
// panel ends up with no card and tells its parent layout about the new size.
void DistributionPanel::rebuild()
{
    // The map holds bare pointers to buttons owned by the card, so it is emptied before the card
    // is deleted.
    m_lockButtons.clear();
    if (m_card) {
        layout()->removeWidget(m_card);
        delete m_card;
        m_card = nullptr;
    }
    if (!m_state || m_model.rows.isEmpty()) {
        updateGeometry();
        return;
    }
    const StudyCycleState &state = *m_state;
    const Responsive r(this);
    const bool wide = m_wide.value_or(false);
    const bool busy = m_controller && m_controller->busy();

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(distPx(r, ui::space::Px10));

    QWidget *perWeek = cycleText(r, hm(state.poolMinutesWeek) + QStringLiteral("/semana"), 12.5, ui::FontWeight::SemiBold,
                                 cyclehome::GreyDim, 1);
    auto *title = new QWidget;
    auto *titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(distPx(r, ui::space::Px8));
    const qreal iconSize = r.icon(16);
    auto *icon = new ui::IconGlyphView(ui::IconGlyph{cyclehome::glyph::PieChart, iconSize, cyclehome::Grey});
    icon->setFixedSize(int(std::ceil(iconSize)), int(std::ceil(iconSize)));
    titleRow->addWidget(icon, 0, Qt::AlignVCenter);
    titleRow->addWidget(cycleText(r, QStringLiteral("Distribuição"), 15, ui::FontWeight::Bold, cyclehome::White, 1), 0,
                        Qt::AlignVCenter);
    titleRow->addStretch(1);
    titleRow->addWidget(perWeek, 0, Qt::AlignVCenter);
    column->addWidget(title);

    for (const DistributionWarningText &w : warnings(state, m_groupId.has_value(), m_model.roundTotalSeconds)) {
        std::function<void()> action;
        if (w.actionLabel) {
            // Guards the action against a panel that has been destroyed; the coroutine it starts
            // keeps its own guard for the waits.
            QPointer<DistributionPanel> self(this);
            action = [self] {
                if (self)
                    fireAndForget(self->useShortBlocks(), "distribution short blocks");
            };
        }
        column->addWidget(distWarning(r, w.text, w.actionLabel, std::move(action)));
    }

    auto *rows = new QWidget;
    rows->setObjectName(QStringLiteral("distributionRows"));
    auto *rowsColumn = new QVBoxLayout(rows);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    rowsColumn->setSpacing(0);
    if (wide)
        rowsColumn->addWidget(distHeaderRow(r));
    auto look = std::make_shared<const DistRowLook>(r);
    bool first = true;
    for (const DistributionRow &row : std::as_const(m_model.rows)) {
        // In the wide form each row has a line above it, the first one being set off from the
        // header. The narrow form has no header, so its first row goes without.
        DistRowInput in{&row, m_model.shareOf(row.subject), m_model.blocksFigure(row.subject), m_model.showGroup, busy, wide || !first};
        first = false;
        QPointer<DistributionPanel> self(this);
        // The subject is captured by value, so the press acts on the subject as this row shows it
        // and does not refer back into the model.
        auto onLock = [self, subject = row.subject] {
            if (self)
                fireAndForget(self->toggleLock(subject), "distribution lock");
        };
        auto *view = new DistributionSubjectRow(r, look, in, wide, std::move(onLock));
        // Rodízio rows have no button and stay out of the map, which lets applyBusy() use its
        // entries without testing for null.
        if (view->lock())
            m_lockButtons.insert(row.subject.id, view->lock());
        rowsColumn->addWidget(view);
    }
    column->addWidget(rows);

    // The rows are sorted, so the first is the subject with the most time and serves as the
    // example. With a total of zero there would be nothing to explain.
    if (m_model.roundTotalSeconds > 0)
        column->addWidget(distExplainer(r, explainerText(m_model.rows.front(), m_model.roundTotalSeconds)));

    m_card = new CyclePanel(content);
    // Above the stretch: a panel given more height than it needs keeps its card at the top.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, m_card);
    // A layout shows a widget added to a shown parent only on a later turn of the loop.
    if (isVisible())
        m_card->show();
    updateGeometry();
}

// Takes the subject by value because the coroutine outlives the press, and a rebuild during a wait
// deletes the row it came from. Whether to lock or unlock is decided by this copy: without a lock
// the user is asked for the minutes first, with one it is removed at once.
QCoro::Task<> DistributionPanel::toggleLock(StudyCycleSubject subject)
{
    QPointer<DistributionPanel> self(this);
    QPointer<StudyCycleController> controller(m_controller);
    if (!controller || !m_state)
        co_return;
    if (!subject.lockedMinutesWeek) {
        // Read before the sheet opens, so the sheet works with one consistent pair even if
        // setData() replaces the state while it is open.
        const int block = m_state->blockMinutes;
        const int pool = m_state->poolMinutesWeek;
        const std::optional<int> minutes = co_await WeeklyLockSheet::show(this, block, pool, subject);
        // No minutes means there is nothing to save. The panel and the controller are tested again
        // because either may have gone while the sheet was open.
        if (!minutes || !self || !self->isVisible() || !controller)
            co_return;
        const bool saved = co_await controller->setSubjectLock(subject.id, *minutes);
        // The lock has been requested by now and is not undone; a panel that is gone or hidden
        // just shows no message.
        if (!self || !self->isVisible())
            co_return;
        if (saved)
            AppMessage::success(self, subject.name + QStringLiteral(" travada em ") + hm(*minutes) + QStringLiteral(" por semana."));
        else
            AppMessage::error(self, distErrorText(controller));
        co_return;
    }
    // An empty value removes the lock, and the subject goes back to being shared out by weight.
    const bool unlocked = co_await controller->setSubjectLock(subject.id, std::nullopt);
    if (!self || !self->isVisible())
        co_return;
    if (unlocked)
        AppMessage::info(self, subject.name + QStringLiteral(" voltou a ser distribuída."));
    else
        AppMessage::error(self, distErrorText(controller));
}

// Runs from the button in the floors warning. It sends a change with just the block length set and
// leaves the panel's own data alone; new figures come in through setData().
QCoro::Task<> DistributionPanel::useShortBlocks()
{
    QPointer<DistributionPanel> self(this);
    QPointer<StudyCycleController> controller(m_controller);
    if (!controller)
        co_return;
    StudyCycleService::PreferenceChanges changes;
    changes.blockMinutes = kShortBlockMinutes;
    const bool saved = co_await controller->savePreferences(changes);
    // Tested before the message, since the panel may have been closed or hidden while the
    // preferences were being saved.
    if (!self || !self->isVisible())
        co_return;
    if (saved)
        AppMessage::success(self, QStringLiteral("Blocos de 25 min. A fila foi refeita."));
    else
        AppMessage::error(self, distErrorText(controller));
}

} // namespace kelvra

#include "moc_distribution_panel.cpp"
