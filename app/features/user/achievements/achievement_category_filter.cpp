/*
 * Builds a scrolling row of category chips that tint as they become selected. A press only reports
 * the category through the callback; the tint moves when setSelected() is called, which sends one
 * chip towards 1 and the others towards 0. Each chip paints from a pixmap it keeps, matched by
 * size, pixel ratio and blend value. The chips are stored in the order of allCategories(), and
 * both setSelected() and chip() look them up by position.
 */
#include "features/user/achievements/achievement_category_filter.h"

#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPixmap>
#include <QtMath>

namespace kelvra {

using namespace std::chrono_literals;

namespace {
constexpr qreal kAchChipHeight = 36;
constexpr qreal kAchChipIcon = 14;
constexpr qreal kAchChipPadH = 14;
constexpr auto kAchChipChange = 180ms;
constexpr ui::TextStyle kAchChipStyle{13, ui::FontWeight::SemiBold};
const QColor kAchChipIdle{0xFF808080};

class CategoryChip : public ui::Pressable {
public:
    CategoryChip(AchievementCategory category, bool selected, QWidget *parent) : ui::Pressable(parent), m_category(category)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setAccessibleName(categoryLabel(category));
        m_on.jumpTo(selected ? 1 : 0);
        const QFontMetricsF m(ui::font(kAchChipStyle));
        // The width is rounded up so the label is not cut: 14 padding on both sides and a 14 icon
        // make 42, plus the gap and the label's advance. The font is the same in both states, so
        // selecting a chip never shifts its neighbours.
        setFixedSize(qCeil(kAchChipPadH * 2 + kAchChipIcon + ui::space::GapSmall + m.horizontalAdvance(categoryLabel(category))),
                     int(kAchChipHeight));
    }
    void setSelected(bool selected)
    {
        m_on.animateTo([this] { update(); }, selected ? 1 : 0, kAchChipChange);
    }
    // Reads where the animation is heading, not where it is, so a chip answers true from the
    // moment it is selected.
    [[nodiscard]] bool isSelected() const { return m_on.target() > 0.5; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Drawn into a picture at the device's density, again only while the selection
        // changes: the row is repainted with the list under it far more often than that.
        const qreal dpr = devicePixelRatioF();
        const double t = m_on.value();
        if (m_picture.isNull() || m_picture.deviceIndependentSize() != QSizeF(size()) || !qFuzzyCompare(m_picture.devicePixelRatio(), dpr)
            || m_pictureT != t) {
            m_picture = QPixmap(QSize(qCeil(width() * dpr), qCeil(height() * dpr)));
            m_picture.setDevicePixelRatio(dpr);
            m_picture.fill(Qt::transparent);
            QPainter cp(&m_picture);
            paintChip(cp, t);
            m_pictureT = t;
        }
        QPainter(this).drawPixmap(QPointF(0, 0), m_picture);
    }

    void paintChip(QPainter &p, double t) const
    {
        p.setRenderHint(QPainter::Antialiasing);
        const QColor c = QColor::fromRgba(categoryInfo(m_category).color);
        // Mixes channel by channel, alpha included: t = 0 gives a, t = 1 gives b. From alpha 1 to
        // 0.14, t = 0.5 gives 0.57.
        const auto blend = [t](QColor a, QColor b) {
            return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                                    a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
        };
        QColor wash = c;
        wash.setAlphaF(0.14);
        QColor edge = c;
        edge.setAlphaF(0.32);
        // Half a unit of inset keeps the one-unit outline, which is centred on the path, inside
        // the widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setBrush(blend(ui::color::Surface.color(), wash));
        p.setPen(QPen(blend(ui::color::Hairline.color(), edge), 1));
        p.drawRoundedRect(box, kAchChipHeight / 2, kAchChipHeight / 2);
        const QColor fg = blend(kAchChipIdle, c);
        ui::IconGlyph::of(categoryInfo(m_category).icon, kAchChipIcon, fg)
            .paint(p, QRectF(kAchChipPadH, (height() - kAchChipIcon) / 2, kAchChipIcon, kAchChipIcon));
        p.setFont(ui::font(kAchChipStyle));
        p.setPen(fg);
        p.drawText(QRectF(kAchChipPadH + kAchChipIcon + ui::space::GapSmall, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter,
                   categoryLabel(m_category));
    }

private:
    AchievementCategory m_category;
    ui::ValueAnimation m_on{0};
    QPixmap m_picture;
    // Outside the 0 to 1 the selection moves between, so it stands for no drawn state.
    double m_pictureT = -1;
};
} // namespace

AchievementCategoryFilter::AchievementCategoryFilter(AchievementCategory selected, std::function<void(AchievementCategory)> onSelect,
                                                     QWidget *parent)
    : ui::HorizontalScrollRow(parent), m_selected(selected), m_onSelect(std::move(onSelect))
{
    setObjectName(QStringLiteral("AchievementCategoryFilter"));
    for (const AchievementCategory c : allCategories()) {
        auto *chip = new CategoryChip(c, c == selected, nullptr);
        chip->onPressed = [this, c] {
            if (m_onSelect)
                m_onSelect(c);
        };
        m_chips.append(chip);
        // The last chip gets no trailing gap.
        addItem(chip, c == allCategories().back() ? 0 : ui::space::GapSmall);
    }
}

void AchievementCategoryFilter::setSelected(AchievementCategory selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    // The cast holds because the constructor, which puts nothing but CategoryChip in the list, is
    // where m_chips is filled.
    for (int i = 0; i < m_chips.size(); ++i)
        static_cast<CategoryChip *>(m_chips[i])->setSelected(allCategories()[size_t(i)] == selected);
}

QWidget *AchievementCategoryFilter::chip(AchievementCategory category) const
{
    // Uses the enum value as the index, so the enum must number the categories in the order of
    // allCategories(). A value outside the list gives nullptr.
    return m_chips.value(int(category));
}

} // namespace kelvra

#include "moc_achievement_category_filter.cpp"
