/*
 * Builds a card of achievement medallions: a header with the count, a grid of emblems followed by
 * any free slots, and a footer for the owner. shelfContent assembles all of it before the base
 * class is constructed, so the rules it asks for columns and slots are static functions that need
 * no instance. The emblems paint from the shared picture cache and open their detail on a left
 * click, while the free slots and the footer pill run copies of one pick callback.
 */
#include "features/user/profile/widgets/boards/emblem_shelf.h"

#include "core/widgets/achievements/emblem_detail.h"
#include "core/widgets/achievements/emblem_tier_pill.h"
#include "features/user/profile/widgets/boards/board_link_button.h"
#include "features/user/profile/widgets/boards/board_text.h"
#include "features/user/profile/widgets/boards/emblem_picture_cache.h"
#include "features/user/profile/widgets/boards/showcase_grid.h"
#include "features/user/profile/widgets/boards/showcase_header.h"
#include "platform/async/async.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/pressable.h"
#include "platform/ui/text_advance.h"
#include "platform/ui/tokens.h"
#include "platform/ui/tooltip.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kShelfPadding = ui::space::Px16;
constexpr int kShelfCell = 128;
constexpr int kShelfMinColumns = 3;
constexpr int kShelfMaxColumns = 6;
constexpr int kShelfLargeFrom = 150;
constexpr int kShelfLarge = 92;
constexpr int kShelfSmall = 76;
constexpr int kShelfRowGap = ui::space::Px14;
constexpr int kShelfHeaderGap = ui::space::Px16;
constexpr int kShelfFooterGap = ui::space::Px14;
constexpr int kShelfBadgeGap = ui::space::GapSmall;
constexpr int kShelfTitleGap = ui::space::GapTight;
constexpr qreal kShelfTitle = 19;
// Compared with a strict greater-than: level 3 does not highlight the shelf, level 4 does.
constexpr int kShelfHighlightAbove = 3;

constexpr int kShelfItemNameGap = ui::space::GapSmall;
constexpr int kShelfItemPillGap = ui::space::GapTight;
constexpr qreal kShelfItemName = 12.5;

constexpr char32_t kShelfSlotGlyph = 0xE13D;
constexpr qreal kShelfSlotGlyphSize = 22;
constexpr qreal kShelfSlotCircle = 76;
constexpr qreal kShelfSlotStroke = 1.5;
constexpr double kShelfSlotAlpha = 0.35;
constexpr int kShelfSlotGap = ui::space::GapSmall;

constexpr char32_t kShelfEditGlyph = 0xE1F9;
constexpr qreal kShelfEditGlyphSize = 14;
constexpr int kShelfFooterRowGap = ui::space::GapTight;
constexpr int kShelfPillPadX = ui::space::Px12;
constexpr int kShelfPillPadY = ui::space::Px6;
constexpr double kShelfPillBorderAlpha = 0.45;
constexpr qreal kShelfEmptyText = 13.5;

ProfileTextStyle shelfNameStyle()
{
    ProfileTextStyle s;
    s.size = kShelfItemName;
    s.weight = 600;
    s.color = ui::color::TextPrimary;
    s.lineHeight = 1.25;
    return s;
}

// A "Fixar" slot: an outlined circle with the add glyph over the word.
class ShelfEmptySlot : public ui::Pressable {
public:
    ShelfEmptySlot(QColor accent, std::function<void()> onPick) : m_accent(std::move(accent))
    {
        setObjectName(QStringLiteral("ShelfEmptySlot"));
        setAccessibleName(QStringLiteral("Fixar"));
        onPressed = std::move(onPick);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        // The circle, the gap and one caption line stacked; paintEvent places the word at the same
        // offsets.
        return {int(kShelfSlotCircle), int(std::ceil(kShelfSlotCircle + kShelfSlotGap + ProfileType::caption().lineHeightPixels()))};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Centred across whatever width the cell gives, but fixed to the top, where ShelfEmblem
        // also puts its medallion, so both line up in a row.
        const QRectF circle((width() - kShelfSlotCircle) / 2, 0, kShelfSlotCircle, kShelfSlotCircle);
        p.setPen(QPen(ui::withAlpha(m_accent, isHovered() ? 0.6 : kShelfSlotAlpha), kShelfSlotStroke));
        p.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so pulling the circle in by half the stroke, 0.75 on each
        // side, keeps the outer edge at 76 across and inside the widget.
        p.drawEllipse(circle.adjusted(kShelfSlotStroke / 2, kShelfSlotStroke / 2, -kShelfSlotStroke / 2, -kShelfSlotStroke / 2));
        ui::IconGlyph{kShelfSlotGlyph, kShelfSlotGlyphSize, m_accent}.paint(
            p, QRectF(circle.center().x() - kShelfSlotGlyphSize / 2, circle.center().y() - kShelfSlotGlyphSize / 2, kShelfSlotGlyphSize, kShelfSlotGlyphSize));
        const ProfileTextStyle caption = ProfileType::caption(m_accent);
        p.setFont(caption.font());
        p.setPen(caption.color);
        p.drawText(QRectF(0, kShelfSlotCircle + kShelfSlotGap, width(), caption.lineHeightPixels()), Qt::AlignHCenter | Qt::AlignVCenter,
                   QStringLiteral("Fixar"));
    }

private:
    QColor m_accent;
};

// The owner's pill: the edit glyph and «Trocar» or «Escolher», outlined in the accent.
class ShelfPillButton : public ui::Pressable {
public:
    ShelfPillButton(QString label, QColor accent, std::function<void()> onPick) : m_label(std::move(label)), m_accent(std::move(accent))
    {
        setObjectName(QStringLiteral("ShelfPickButton"));
        setAccessibleName(m_label);
        onPressed = std::move(onPick);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const ProfileTextStyle s = labelStyle();
        // The extra 2 between glyph and label is repeated in the text offset of paintEvent;
        // changing only one of them would shift the label against its padding.
        return {int(std::ceil(2 * kShelfPillPadX + kShelfEditGlyphSize + kShelfFooterRowGap + 2 + s.advance(m_label))),
                int(std::ceil(s.lineHeightPixels() + 2 * kShelfPillPadY))};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(ui::withAlpha(m_accent, isHovered() ? 0.7 : kShelfPillBorderAlpha), ui::space::Hairline));
        p.setBrush(isHovered() ? ui::withAlpha(m_accent, 0.08) : QColor(Qt::transparent));
        // A radius of half the height turns both ends into half circles.
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        ui::IconGlyph{kShelfEditGlyph, kShelfEditGlyphSize, ui::color::TextPrimary}.paint(
            p, QRectF(kShelfPillPadX, (height() - kShelfEditGlyphSize) / 2, kShelfEditGlyphSize, kShelfEditGlyphSize));
        const ProfileTextStyle s = labelStyle();
        p.setFont(s.font());
        p.setPen(s.color);
        // The box keeps the full width although it starts further right; with left alignment only
        // its left edge and its height place the label.
        p.drawText(QRectF(kShelfPillPadX + kShelfEditGlyphSize + kShelfFooterRowGap + 2, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft, m_label);
    }

private:
    // Shared by sizeHint and paintEvent, so the label is measured in the same weight it is drawn
    // in.
    static ProfileTextStyle labelStyle()
    {
        ProfileTextStyle s = ProfileType::caption(ui::color::TextPrimary);
        s.weight = 600;
        return s;
    }
    QString m_label;
    QColor m_accent;
};

// Returned without a parent: adding it to the column of shelfContent hands its ownership to that
// box. The same holds for shelfFooter.
QWidget *shelfHeader(const ShowcaseAchievements &block, bool owner, bool onlyYou, const QColor &accent, std::function<void()> onSeeAll)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::GapSmall);
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setSpacing(kShelfBadgeGap);
    top->addWidget(new BoardText(QStringLiteral("VITRINE"), ProfileType::eyebrow(accent)));
    // Both flags are needed, so a visitor gets no badge even when onlyYou is set.
    if (owner && onlyYou)
        top->addWidget(new OnlyYouBadge, 0, Qt::AlignVCenter);
    top->addStretch(1);
    column->addLayout(top);
    column->addSpacing(kShelfTitleGap);
    column->addWidget(new BoardText(owner ? QStringLiteral("Seus emblemas") : QStringLiteral("Emblemas"), ProfileType::title(kShelfTitle)));
    // The stretch gives the titles all the spare width and so pushes the count to the right edge.
    row->addLayout(column, 1);
    ProfileTextStyle count = ProfileType::caption(accent);
    count.weight = 600;
    row->addWidget(new BoardLinkButton(QStringLiteral("%1 de %2").arg(block.unlocked).arg(block.total), count, std::nullopt, 0,
                                       std::move(onSeeAll)),
                   0, Qt::AlignVCenter);
    return box;
}

// The pinned flag switches the sentence and the button word together. The sentence has a line
// limit of 0, so on a narrow card it wraps beside the pill instead of being elided.
QWidget *shelfFooter(bool pinned, const QColor &accent, std::function<void()> onPick)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("ShelfOwnerFooter"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kShelfFooterRowGap);
    row->addWidget(new BoardText(pinned ? QStringLiteral("Você escolhe o que fica na frente.")
                                        : QStringLiteral("Mostrando os seus mais raros. Fixe os que você quer mostrar."),
                                 ProfileType::caption(), 0),
                   1);
    row->addWidget(new ShelfPillButton(pinned ? QStringLiteral("Trocar") : QStringLiteral("Escolher"), accent, std::move(onPick)), 0,
                   Qt::AlignVCenter);
    return box;
}

// onPick is taken by reference because every free slot and the footer pill store their own copy;
// onSeeAll has a single user, the header, and is moved there.
QWidget *shelfContent(const ShowcaseAchievements &block, bool owner, bool onlyYou, const QColor &accent, const std::function<void()> &onPick,
                      std::function<void()> onSeeAll)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(shelfHeader(block, owner, onlyYou, accent, std::move(onSeeAll)));
    column->addSpacing(kShelfHeaderGap);
    const int empty = EmblemShelf::emptySlots(block, owner);
    // An owner with pinning on and nothing shown still gets the grid when slots are free. The text
    // appears only when there is neither an emblem nor a slot.
    if (!block.showcase.isEmpty() || empty > 0) {
        // The grid receives columnsFor as a function, not a fixed count, so the number of columns
        // can follow its width.
        auto *grid = new ShowcaseGrid({&EmblemShelf::columnsFor, 0, kShelfRowGap, true});
        grid->setObjectName(QStringLiteral("ShelfGrid"));
        for (const Achievement &a : block.showcase)
            grid->addCell(new ShelfEmblem(a));
        // Added after the emblems, so the free slots come last.
        for (int i = 0; i < empty; ++i)
            grid->addCell(new ShelfEmptySlot(accent, onPick));
        column->addWidget(grid);
    } else {
        auto *text = new BoardText(owner ? QStringLiteral("Seu primeiro emblema sai com a primeira questão certa. Depois é só escolher "
                                                          "quais ficam aqui.")
                                         : QStringLiteral("Nenhum emblema por enquanto."),
                                   ProfileType::body(kShelfEmptyText), 0, Qt::AlignHCenter);
        text->setObjectName(QStringLiteral("ShelfEmpty"));
        column->addWidget(text);
    }
    if (owner) {
        column->addSpacing(kShelfFooterGap);
        column->addWidget(shelfFooter(block.pinned, accent, onPick));
    }
    return box;
}
} // namespace

// Free slots exist only for an owner who has pinned; an automatic selection leaves no gap to fill.
// With 5 slots and 3 emblems shown the difference is 2, subject to the upper limit, and with more
// emblems than slots the negative difference becomes 0. Clamping before the conversion also keeps
// the value within int.
int EmblemShelf::emptySlots(const ShowcaseAchievements &block, bool owner)
{
    if (!owner || !block.pinned)
        return 0;
    return int(std::clamp<qint64>(block.slots - block.showcase.size(), 0, kMaxEmptySlots));
}

// Whole cells of 128 that fit, held between 3 and 6: a width of 700 gives 5, 300 gives 2 and is
// raised to 3, and 1000 gives 7 and is lowered to 6.
int EmblemShelf::columnsFor(int width)
{
    return std::clamp(width / kShelfCell, kShelfMinColumns, kShelfMaxColumns);
}

// The threshold itself counts as large: a cell 150 wide gets 92, one of 149.9 gets 76.
int EmblemShelf::medallionFor(double cellWidth)
{
    return cellWidth >= kShelfLargeFrom ? kShelfLarge : kShelfSmall;
}

// One emblem above the threshold is enough; an empty showcase gives false.
bool EmblemShelf::highlighted(const ShowcaseAchievements &block)
{
    return std::any_of(block.showcase.begin(), block.showcase.end(), [](const Achievement &a) { return tierLevel(a.tier) > kShelfHighlightAbove; });
}

// The content is built as an argument of the base constructor, so nothing in shelfContent may rely
// on the shelf itself. onPick is passed on unmoved because the content copies it. The gold colour
// is handed over only when highlighted says so; otherwise the base receives no colour.
EmblemShelf::EmblemShelf(const ShowcaseAchievements &block, bool owner, bool onlyYou, const QColor &accent, std::function<void()> onPick,
                         std::function<void()> onSeeAll, QWidget *parent)
    : ProfileSurface(shelfContent(block, owner, onlyYou, accent, onPick, std::move(onSeeAll)),
                     QMargins(kShelfPadding, kShelfPadding, kShelfPadding, kShelfPadding),
                     highlighted(block) ? std::optional<QColor>(QColor(ui::color::Gold)) : std::nullopt, {}, parent)
{
    setObjectName(QStringLiteral("EmblemShelf"));
    setAccessibleName(QStringLiteral("Vitrine"));
}

// Searches by the object name set in shelfContent, so both strings have to stay equal. The result
// is null when the shelf shows its text instead of a grid.
ShowcaseGrid *EmblemShelf::grid() const
{
    return findChild<ShowcaseGrid *>(QStringLiteral("ShelfGrid"));
}

ShelfEmblem::ShelfEmblem(Achievement achievement, QWidget *parent) : QWidget(parent), m_achievement(std::move(achievement))
{
    setObjectName(QStringLiteral("ShelfEmblem"));
    setAccessibleName(m_achievement.name);
    setCursor(Qt::PointingHandCursor);
    // Attached to this widget, which is how mouseReleaseEvent finds the tooltip again.
    ui::Tooltip::attach(this, rarityPhrase(m_achievement.rarity));
}

// Two name lines are reserved even for a short name, so in cells of equal width the pills sit at
// one height. The sum follows the order of paintEvent: medallion, gap, name, gap, pill.
int ShelfEmblem::heightForWidth(int width) const
{
    const qreal name = 2 * QFontMetricsF(shelfNameStyle().font()).lineSpacing();
    return int(std::ceil(EmblemShelf::medallionFor(width) + kShelfItemNameGap + name + kShelfItemPillGap
                         + EmblemTierPill::pillSize(m_achievement.tier, true).height()));
}

QSize ShelfEmblem::sizeHint() const
{
    // At the nominal cell of 128 the small medallion applies, as 128 is below 150.
    return {kShelfCell, heightForWidth(kShelfCell)};
}

void ShelfEmblem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int size = medallionSize();
    // Rounded to a whole position: at width 129 and size 76 the offset 26.5 becomes 27, which
    // avoids blurring the picture across two pixels at ratio 1.
    p.drawImage(QPointF(std::round((width() - size) / 2.0), 0), emblemPicture(m_achievement, size, devicePixelRatioF()));
    const ProfileTextStyle name = shelfNameStyle();
    p.setFont(name.font());
    p.setPen(name.color);
    const QRectF nameBox(0, size + kShelfItemNameGap, width(), 2 * QFontMetricsF(name.font()).lineSpacing());
    const QFontMetricsF metrics(name.font());
    QString text = m_achievement.name;
    // The name may fill two lines, so its budget is about twice the width: at 128, a text longer
    // than 248 is elided to 256 less two average characters. The reserve allows for a first line
    // that wraps early at a word.
    if (ui::textAdvance(name.font(), text) > 2 * width() - 8)
        text = metrics.elidedText(text, Qt::ElideRight, 2 * width() - metrics.averageCharWidth() * 2);
    p.drawText(nameBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
    const QSizeF pill = EmblemTierPill::pillSize(m_achievement.tier, true);
    // Placed below the full two-line box rather than below the drawn text, matching the height
    // computed above.
    EmblemTierPill::paintPill(p, QPointF((width() - pill.width()) / 2, nameBox.bottom() + kShelfItemPillGap), m_achievement.tier, true);
}

void ShelfEmblem::mousePressEvent(QMouseEvent *event)
{
    // QWidget ignores a press by default and passes it to the parent; accepting it makes the
    // release arrive here.
    event->accept();
}

void ShelfEmblem::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the emblem cancels the click, and other buttons do nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        // Hidden without animation before the detail opens, so the tooltip does not linger beside
        // it. The lookup can give null, hence the check.
        if (auto *tip = ui::Tooltip::of(this))
            tip->hide(ui::Animated::No);
        fireAndForget(showEmblemDetail(this, m_achievement, false), "shelf emblem detail");
    }
}

} // namespace kelvra

#include "moc_emblem_shelf.cpp"
