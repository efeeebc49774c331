/*
 * Draws fixed placeholder cards directly in paintEvent, with no child widgets or animation.
 * cardHeight adds up the same constants that the painting steps through, and sizeHint builds on
 * it, so a change to the drawn layout must be made in both places. Colours are read from the
 * notifier at each paint.
 */
#include "features/screens/questions/screens/tabs/bank_list_skeleton.h"

#include "core/services/questions/questions_display_notifier.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <array>

namespace kelvra {

namespace {
constexpr int kSkeletonCards = 2;
constexpr int kSkeletonGap = ui::space::Px14;
constexpr int kSkeletonPadding = ui::space::Px16;
constexpr int kSkeletonMargin = ui::space::Px16;
constexpr qreal kSkeletonRadius = ui::radius::Px16;
constexpr int kSkeletonPillHeight = ui::space::Px20;
constexpr std::array<int, 3> kSkeletonPillWidths{70, 56, 44};
constexpr int kSkeletonPillGap = ui::space::Px6;
constexpr int kSkeletonTagsToLines = ui::space::Px16;
constexpr int kSkeletonLineHeight = ui::space::Px12;
constexpr qreal kSkeletonLineRadius = 6;
// Shares of the card's inner width, so the lines scale with the view while the pills above them
// keep fixed widths.
constexpr std::array<qreal, 3> kSkeletonLineShares{1.0, 0.92, 0.60};
constexpr int kSkeletonLineGap = ui::space::Px8;
constexpr int kSkeletonLinesToOptions = 18;
constexpr int kSkeletonOptions = 4;
constexpr int kSkeletonOptionHeight = 34;
constexpr qreal kSkeletonOptionRadius = ui::radius::Px10;
constexpr int kSkeletonOptionGap = ui::space::Px8;
} // namespace

BankListSkeleton::BankListSkeleton(QWidget *parent) : QuestionsThemedView(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Carregando questões"));
}

int BankListSkeleton::cardHeight()
{
    // Gaps fall only between lines: 3 × 12 + 2 × 8 = 52.
    const int lines = int(kSkeletonLineShares.size()) * kSkeletonLineHeight + (int(kSkeletonLineShares.size()) - 1) * kSkeletonLineGap;
    // Each option counts the gap after it, the last one included: 4 × (34 + 8) = 168.
    const int options = kSkeletonOptions * (kSkeletonOptionHeight + kSkeletonOptionGap);
    // 32 + 20 + 16 + 52 + 18 + 168 = 306, the same distance that y covers in paintEvent plus the
    // bottom padding.
    return 2 * kSkeletonPadding + kSkeletonPillHeight + kSkeletonTagsToLines + lines + kSkeletonLinesToOptions + options;
}

QSize BankListSkeleton::sizeHint() const
{
    // Two cards give 32 + 2 × 306 + 14 = 658. The width is only a hint, as the view expands
    // sideways.
    return {320, 2 * kSkeletonMargin + kSkeletonCards * cardHeight() + (kSkeletonCards - 1) * kSkeletonGap};
}

void BankListSkeleton::paintEvent(QPaintEvent *)
{
    QuestionsDisplayNotifier &pal = notifier();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal cardW = width() - 2 * kSkeletonMargin;
    const qreal innerW = cardW - 2 * kSkeletonPadding;
    qreal top = kSkeletonMargin;
    for (int c = 0; c < kSkeletonCards; ++c) {
        // The half-pixel inset centres the 1-px outline on whole pixels, which keeps it sharp
        // under antialiasing and inside the card's bounds.
        const QRectF card(kSkeletonMargin + 0.5, top + 0.5, cardW - 1, cardHeight() - 1);
        p.setPen(QPen(pal.borderSubtle(), ui::space::Hairline));
        p.setBrush(pal.cardBackground());
        p.drawRoundedRect(card, kSkeletonRadius, kSkeletonRadius);
        // The bars have no outline; the pen and brush are set again for each card because the card
        // itself needs others.
        p.setPen(Qt::NoPen);
        p.setBrush(pal.surfaceLight());
        const qreal left = kSkeletonMargin + kSkeletonPadding;
        qreal y = top + kSkeletonPadding;
        qreal x = left;
        for (const int w : kSkeletonPillWidths) {
            // A radius of half the height makes the ends fully round.
            p.drawRoundedRect(QRectF(x, y, w, kSkeletonPillHeight), kSkeletonPillHeight / 2.0, kSkeletonPillHeight / 2.0);
            x += w + kSkeletonPillGap;
        }
        y += kSkeletonPillHeight + kSkeletonTagsToLines;
        for (const qreal share : kSkeletonLineShares) {
            p.drawRoundedRect(QRectF(left, y, innerW * share, kSkeletonLineHeight), kSkeletonLineRadius, kSkeletonLineRadius);
            y += kSkeletonLineHeight + kSkeletonLineGap;
        }
        // The loop above already added a gap of 8 after the last line, so only 10 more is needed
        // to reach 18.
        y += kSkeletonLinesToOptions - kSkeletonLineGap;
        for (int o = 0; o < kSkeletonOptions; ++o) {
            p.drawRoundedRect(QRectF(left, y, innerW, kSkeletonOptionHeight), kSkeletonOptionRadius, kSkeletonOptionRadius);
            y += kSkeletonOptionHeight + kSkeletonOptionGap;
        }
        // Moves from this card's top to the next one's: 306 + 14 = 320.
        top += cardHeight() + kSkeletonGap;
    }
}

} // namespace kelvra

#include "moc_bank_list_skeleton.cpp"
