/*
 * Shows a summary of achievements on one surface: unlocked count and progress bar, a count per
 * tier, the latest unlocks and, for the owner, those close to being unlocked. A free function
 * builds the whole content from the data block, and the board hands the result to its base class,
 * which also receives the action for seeing all. The small items open an emblem detail when
 * pressed. Nothing is refreshed in place, so changed data needs a new board. The tier row and the
 * bars of the near items are painted by hand, the latter over an empty widget that only reserves
 * space.
 */
#include "features/user/profile/widgets/boards/achievements_board.h"

#include "core/widgets/app_progress_bar.h"
#include "core/widgets/achievements/emblem_detail.h"
#include "core/widgets/achievements/emblem_medallion.h"
#include "features/user/profile/widgets/boards/board_text.h"
#include "features/user/profile/widgets/boards/showcase_header.h"
#include "platform/async/async.h"
#include "platform/ui/pressable.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kAchAchievementsPadding = ui::space::Px16;
constexpr int kAchBarGap = ui::space::Px12;
constexpr qreal kAchBarHeight = 6;
constexpr int kAchTierGap = ui::space::Px14;
constexpr int kAchSectionGap = 18;
constexpr int kAchEyebrowGap = ui::space::Px10;
constexpr int kAchNearGap = ui::space::Px10;

constexpr qreal kAchTierCount = 20;
constexpr qreal kAchTierCountSpacing = -0.7;
constexpr int kAchTierLabelGap = ui::space::GapTight;
constexpr qreal kAchTierLabel = 11;
constexpr qreal kAchTierFade = 14;

constexpr qreal kAchMiniMedallion = 48;
constexpr int kAchMiniGap = ui::space::Px6;
constexpr qreal kAchMiniName = 11;

constexpr qreal kAchNearMedallion = 44;
constexpr int kAchNearTextGap = ui::space::Px12;
constexpr qreal kAchNearName = 14;
constexpr int kAchNearBarGap = ui::space::Px6;
constexpr qreal kAchNearBar = 5;
constexpr qreal kAchNearBarRadius = 4;

ProfileTextStyle achTierCountStyle(const QColor &colour)
{
    ProfileTextStyle s;
    s.size = kAchTierCount;
    s.weight = 700;
    s.color = colour;
    s.letterSpacing = kAchTierCountSpacing;
    s.lineHeight = 1.0;
    s.tabularFigures = true;
    return s;
}

ProfileTextStyle achTierLabelStyle()
{
    ProfileTextStyle s;
    s.size = kAchTierLabel;
    s.weight = 500;
    s.color = ui::color::TextMuted;
    s.lineHeight = 1.3;
    return s;
}

// A latest unlock: the medallion at 48 over its name; opens the detail.
class AchievementMini : public ui::Pressable {
public:
    explicit AchievementMini(Achievement a) : m_achievement(std::move(a))
    {
        setObjectName(QStringLiteral("AchievementMini"));
        setAccessibleName(m_achievement.name);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        // The detail runs as a detached task, so the press handler returns without waiting for it.
        // The last argument is the same flag the medallion below gets: false here, true for the
        // near rows.
        onPressed = [this] { fireAndForget(showEmblemDetail(this, m_achievement, false), "recent emblem detail"); };
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(kAchMiniGap);
        auto *medallion = new EmblemMedallion(m_achievement, kAchMiniMedallion, false);
        column->addWidget(medallion, 0, Qt::AlignHCenter);
        ProfileTextStyle name = ProfileType::caption();
        name.size = kAchMiniName;
        column->addWidget(new BoardText(m_achievement.name, name, 1, Qt::AlignHCenter));
    }

private:
    Achievement m_achievement;
};

// An emblem almost unlocked: the locked medallion, the name and progress, the bar.
class AchievementNearRow : public ui::Pressable {
public:
    explicit AchievementNearRow(Achievement a) : m_achievement(std::move(a))
    {
        setObjectName(QStringLiteral("AchievementNearRow"));
        setAccessibleName(m_achievement.name + QStringLiteral(", ") + progressText());
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        onPressed = [this] { fireAndForget(showEmblemDetail(this, m_achievement, true), "near emblem detail"); };
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(kAchNearTextGap);
        row->addWidget(new EmblemMedallion(m_achievement, kAchNearMedallion, true), 0, Qt::AlignVCenter);
        auto *column = new QVBoxLayout;
        column->setSpacing(0);
        auto *top = new QHBoxLayout;
        top->setSpacing(ui::space::GapSmall);
        top->addWidget(new BoardText(m_achievement.name, ProfileType::title(kAchNearName)), 1);
        auto *progress = new BoardText(progressText(), ProfileType::caption());
        top->addWidget(progress);
        column->addLayout(top);
        column->addSpacing(kAchNearBarGap);
        // An empty widget that draws nothing and only lets the layout reserve the strip for the
        // bar. The row paints the bar itself at this widget's geometry, which is already in the
        // row's coordinates because the nested layouts make it a direct child of the row.
        m_bar = new QWidget;
        m_bar->setFixedHeight(int(kAchNearBar));
        column->addWidget(m_bar);
        row->addLayout(column, 1);
    }
    [[nodiscard]] QString progressText() const
    {
        return QString::number(m_achievement.progressValue) + QLatin1Char('/') + QString::number(m_achievement.requirementValue);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF track(m_bar->geometry());
        p.setPen(Qt::NoPen);
        p.setBrush(ui::color::Hairline.color());
        p.drawRoundedRect(track, kAchNearBarRadius, kAchNearBarRadius);
        // Used as a fraction of the track's width, so 0.8 fills four fifths of it. At zero only
        // the bare track is drawn.
        const double value = m_achievement.progressPercent();
        if (value > 0) {
            p.setBrush(tierColor(m_achievement.tier));
            p.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * value, track.height()), kAchNearBarRadius, kAchNearBarRadius);
        }
    }

private:
    Achievement m_achievement;
    QWidget *m_bar = nullptr;
};

// Returns a box without a parent, for the surface to take in. It is a free function because it
// runs while the board's base class is still being initialised, when no member of the board may be
// used. The sections for recent and near items add their own leading gap, so an absent one leaves
// no hole.
QWidget *achievementsContent(const ShowcaseAchievements &block, bool owner, bool onlyYou, const QColor &accent)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new ShowcaseHeader(QStringLiteral("Conquistas"), QStringLiteral("%1 de %2").arg(block.unlocked).arg(block.total),
                                         accent, onlyYou, new BoardText(QStringLiteral("Ver todas"), ProfileType::caption(accent))));
    column->addSpacing(kAchBarGap);
    auto *bar = new AppProgressBar(AchievementsBoard::fraction(block), accent, kAchBarHeight);
    // AchievementsBoard::bar() finds the widget by this name, so the two strings must stay the
    // same.
    bar->setObjectName(QStringLiteral("AchievementsBar"));
    column->addWidget(bar);
    column->addSpacing(kAchTierGap);
    column->addWidget(new AchievementTierRow(block.byTier));
    if (!block.recent.isEmpty()) {
        column->addSpacing(kAchSectionGap);
        column->addWidget(new BoardText(QStringLiteral("AS ÚLTIMAS"), ProfileType::eyebrow(ui::color::TextBody)));
        column->addSpacing(kAchEyebrowGap);
        auto *row = new QHBoxLayout;
        row->setSpacing(ui::space::GapSmall);
        // Shows at most kRecentShown items, from the front of the list. Equal stretch makes them
        // share the row evenly, so fewer items get wider cells.
        for (qsizetype i = 0; i < std::min<qsizetype>(AchievementsBoard::kRecentShown, block.recent.size()); ++i)
            row->addWidget(new AchievementMini(block.recent[i]), 1);
        column->addLayout(row);
    }
    // Near items are left out for visitors even when the block contains some.
    if (owner && !block.near.isEmpty()) {
        column->addSpacing(kAchSectionGap);
        column->addWidget(new BoardText(QStringLiteral("QUASE LÁ"), ProfileType::eyebrow(ui::color::Gold)));
        column->addSpacing(kAchEyebrowGap);
        for (qsizetype i = 0; i < block.near.size(); ++i) {
            if (i > 0)
                column->addSpacing(kAchNearGap);
            column->addWidget(new AchievementNearRow(block.near[i]));
        }
    }
    return box;
}
} // namespace

double AchievementsBoard::fraction(const ShowcaseAchievements &block)
{
    // A total of zero or less is replaced by 1 to avoid dividing by zero, so 0 of 0 gives an empty
    // bar. 12 of 40 gives 0.3, and a count above the total is held at 1.
    const double total = block.total > 0 ? double(block.total) : 1.0;
    return std::clamp(double(block.unlocked) / total, 0.0, 1.0);
}

// The action goes to the surface as a whole, since the label for seeing all is only text in the
// header and has no handler of its own.
AchievementsBoard::AchievementsBoard(const ShowcaseAchievements &block, bool owner, bool onlyYou, const QColor &accent,
                                     std::function<void()> onSeeAll, QWidget *parent)
    : ProfileSurface(achievementsContent(block, owner, onlyYou, accent), QMargins(kAchAchievementsPadding, kAchAchievementsPadding, kAchAchievementsPadding, kAchAchievementsPadding),
                     std::nullopt, std::move(onSeeAll), parent)
{
    setObjectName(QStringLiteral("AchievementsBoard"));
    setAccessibleName(QStringLiteral("Conquistas"));
}

AppProgressBar *AchievementsBoard::bar() const
{
    return findChild<AppProgressBar *>(QStringLiteral("AchievementsBar"));
}

AchievementTierRow::AchievementTierRow(const std::array<qint64, 5> &counts, QWidget *parent) : QWidget(parent), m_counts(counts)
{
    setObjectName(QStringLiteral("AchievementTierRow"));
    QStringList names;
    // The figures are painted, so assistive tools cannot read them from child widgets; this list
    // of count and tier name stands in for them. Levels run from 1 to 5 and the array from 0,
    // hence t - 1.
    for (int t = 1; t <= 5; ++t)
        names << QString::number(m_counts[std::size_t(t - 1)]) + QLatin1Char(' ') + tierLabel(tierFromLevel(t));
    setAccessibleName(names.join(QStringLiteral(", ")));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
}

QSize AchievementTierRow::sizeHint() const
{
    // One line for the count, the gap and one label line, rounded up so the last row of pixels is
    // not lost. The constructor fixes the height to this, and paintEvent places the label by the
    // same sums.
    return {300, int(std::ceil(kAchTierCount + kAchTierLabelGap + achTierLabelStyle().lineHeightPixels()))};
}

void AchievementTierRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Five equal cells, kept fractional so rounding does not add up across the row. At 300 px each
    // is 60 wide and the third starts at 120.
    const qreal cell = width() / 5.0;
    const ProfileTextStyle label = achTierLabelStyle();
    for (int t = 1; t <= 5; ++t) {
        const qint64 n = m_counts[std::size_t(t - 1)];
        const EmblemTier tier = tierFromLevel(t);
        const qreal x = (t - 1) * cell;
        // A tier with nothing unlocked shows its 0 in the muted colour instead of its own.
        const ProfileTextStyle count = achTierCountStyle(n >= 1 ? tierColor(tier) : QColor(ui::color::TextMuted));
        count.draw(p, QPointF(x, QFontMetricsF(count.font()).ascent() * 0.85), QString::number(n));
        // The label on one line, fading out at the cell's end instead of wrapping.
        const QRectF box(x, kAchTierCount + kAchTierLabelGap, cell - ui::space::GapTight, label.lineHeightPixels());
        // The gradient covers only the last 14 px of the box. To the left of it Qt extends the
        // first colour, so a short label is drawn solid, and only one that reaches the end fades
        // to transparent.
        QLinearGradient fade(box.right() - kAchTierFade, 0, box.right(), 0);
        fade.setColorAt(0, label.color);
        fade.setColorAt(1, ui::withAlpha(label.color, 0));
        p.setFont(label.font());
        p.setPen(QPen(QBrush(fade), 1));
        p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, tierLabel(tier));
    }
}

} // namespace kelvra

#include "moc_achievements_board.cpp"
