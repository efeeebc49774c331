/*
 * Paints a simulation result as a fixed-size card with score ring, headline, pills, question dots
 * and a footer with a web address. The constructor copies the result and derives headline, pills
 * and dots once, then layOut() turns them into boxes from the top down. paintEvent() draws into
 * those boxes, matching pills and dots to theirs by index, so lists and boxes must keep the same
 * order. The mode chip and the QR code are child widgets that layOut() only positions, which is
 * why they are created before it runs.
 */
#include "features/screens/simulations/widgets/results/result_share_card.h"

#include "core/app/app_paths.h"
#include "core/qr/kelvra_qr_code.h"
#include "features/screens/simulations/models/simulation_mode.h"
#include "features/screens/simulations/widgets/results/result_figures.h"
#include "features/screens/simulations/widgets/results/result_glyphs.h"
#include "features/screens/simulations/widgets/shared/sim_mode_chip.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/text_block.h"
#include "platform/ui/tokens.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kShareCardSide = 26;
constexpr qreal kShareCardTop = 30;
constexpr qreal kShareCardBottom = 24;
constexpr qreal kShareCardLogo = 26;
constexpr qreal kShareCardMarkH = 20;
constexpr qreal kShareCardMarkW = 72.13;
constexpr qreal kShareCardRing = 196;
constexpr qreal kShareCardStroke = 14;
constexpr qreal kShareCardPillH = 34;
constexpr qreal kShareCardPillIcon = 15;
constexpr qreal kShareCardPillGap = 8;
constexpr qreal kShareCardDotGap = 5;
constexpr qreal kShareCardQr = 62;
constexpr qreal kShareCardGlow = 300;
constexpr qreal kShareCardGlowX = 30;
constexpr qreal kShareCardGlowY = 110;
constexpr double kShareCardGlowAlpha = 0.22;
constexpr qreal kShareCardWatermark = 280;
constexpr qreal kShareCardWatermarkTurn = -0.2; // radians
constexpr double kShareCardWatermarkAlpha = 0.06;
constexpr double kShareCardPillFill = 0.15;
constexpr double kShareCardTrack = 0.08;
constexpr double kShareCardDotBlank = 0.14;
constexpr qint64 kShareCardMaxDots = 60;
constexpr ui::Rgba kShareCardTopColour{0xFF34124A};
constexpr ui::Rgba kShareCardMidColour{0xFF23112F};
constexpr ui::Rgba kShareCardBottomColour{0xFF1A1A1A};
constexpr ui::Rgba kShareCardOtherRank{0xFFAB68C4};
// 180 divided by pi, since QPainter::rotate() takes degrees while the turn above is in radians.
constexpr double kRadToDeg = 57.29577951308232;

QFont shareCardFont(qreal px, ui::FontWeight weight)
{
    return ui::font(ui::TextStyle{px, weight});
}

qreal shareCardPillWidth(const ResultShareCard::Pill &pill)
{
    // Left padding 14, icon 15, gap 6, the text and right padding 14, so a text of 40 gives 89.
    // paintEvent() repeats these offsets and this font; change them together.
    return 14 + kShareCardPillIcon + 6 + QFontMetricsF(shareCardFont(13, ui::FontWeight::Bold)).horizontalAdvance(pill.text) + 14;
}
} // namespace

QList<ResultShareCard::Pill> ResultShareCard::pills(const SimulationResultModel &result)
{
    QList<Pill> out;
    // The medal pill uses a picture, so its glyph is 0 and the asset is set. Its border alpha is
    // given as 0.5, while the other pills keep the default.
    if (result.medal)
        out.append(Pill{QStringLiteral("Medalha de ") + result_figures::medalName(*result.medal).toLower(),
                    result_figures::medalColour(*result.medal), 0, result_figures::medalAsset(*result.medal), 0.5});
    if (result.standing) {
        // First place gets gold and the winner glyph; any other rank gets purple and the users
        // glyph. Rank 2 among 15 reads "2º de 15".
        const bool first = result.standing->rank == 1;
        out.append(Pill{QStringLiteral("%1º de %2").arg(result.standing->rank).arg(result.standing->rankedTotal),
                    first ? ui::color::Gold.color() : kShareCardOtherRank.color(), first ? result_glyph::Winner : result_glyph::Users});
    }
    // Missing, zero and negative XP all leave the pill out.
    if (result.xpEarned.value_or(0) > 0)
        out.append(Pill{QStringLiteral("+%1 XP").arg(*result.xpEarned), ui::color::Gold, result_glyph::Xp});
    return out;
}

QList<QColor> ResultShareCard::dots(const SimulationResultModel &result)
{
    QList<QColor> out;
    // Above 60 questions the list stays empty, so the card shows no dots at all instead of a
    // cut-off set.
    if (result.total > kShareCardMaxDots)
        return out;
    QHash<qint64, bool> byNumber;
    // If a question number occurs twice, the later answer replaces the earlier one.
    for (const SimulationAnswerResult &a : result.answers)
        byNumber.insert(a.questionNumber, a.isCorrect);
    // Walks the question numbers, not the answers, so the dots stay in question order and an
    // unanswered question gets a faint one.
    for (qint64 n = 1; n <= result.total; ++n) {
        const auto it = byNumber.constFind(n);
        if (it == byNumber.constEnd())
            out.append(ui::color::TextPrimary.withAlpha(kShareCardDotBlank).color());
        else
            out.append(*it ? ui::color::Success.color() : ui::color::Danger.color());
    }
    return out;
}

int ResultShareCard::dotSize(qint64 total)
{
    // Dots shrink as their number grows: 20 questions give 18 px, 21 give 13 and 41 give 10.
    if (total <= 20)
        return 18;
    return total <= 40 ? 13 : 10;
}

QString ResultShareCard::caption(const SimulationResultModel &result)
{
    // Only the classic mode has a caption. The other modes show the mode chip in the same top
    // right corner.
    if (SimulationModeExt::parse(result.mode) != SimulationMode::classic)
        return {};
    return result.isEnem() ? QStringLiteral("ENEM") : QStringLiteral("SIMULADO");
}

ResultShareCard::ResultShareCard(const SimulationResultModel &result, QUrl webAddress, QWidget *parent)
    : QWidget(parent), m_result(result), m_address(std::move(webAddress)), m_headline(ResultHeadline::of(result)),
      m_pills(pills(result)), m_dots(dots(result))
{
    setObjectName(QStringLiteral("ResultShareCard"));
    setFixedSize(kWidth, kHeight);
    const SimulationMode mode = SimulationModeExt::parse(result.mode);
    if (mode != SimulationMode::classic)
        m_modeChip = new SimModeChip(mode, this);
    // The code carries the complete encoded address, whereas addressText() shortens it for
    // reading.
    m_qr = new KelvraQrCode({.data = m_address.toString(QUrl::FullyEncoded), .size = kShareCardQr, .accent = ui::color::Gold.color(),
                             .padding = 4, .radius = 8},
                            this);
    // Without a site there is nothing to point at: no code, no address.
    m_qr->setVisible(!m_address.isEmpty());
    setAccessibleName(m_headline.title);
    // Comes last because it moves the QR code, and the chip if there is one.
    layOut();
}

QString ResultShareCard::addressText() const
{
    QString text = m_address.toString(QUrl::RemoveScheme | QUrl::RemoveUserInfo | QUrl::StripTrailingSlash);
    // Removing the scheme leaves the two slashes before the host, which are not wanted in the
    // printed text.
    while (text.startsWith(QLatin1Char('/')))
        text.remove(0, 1);
    return text;
}

void ResultShareCard::layOut()
{
    const qreal inner = kWidth - 2 * kShareCardSide;
    // Right-aligned to the side margin and centred on the logo's height.
    if (m_modeChip)
        m_modeChip->move(int(kWidth - kShareCardSide - m_modeChip->width()), int(kShareCardTop + (kShareCardLogo - m_modeChip->height()) / 2));
    // y is the running top edge of the next block. It starts at 30 + 26 + 28 = 84, and each block
    // adds its own height plus a gap.
    qreal y = kShareCardTop + kShareCardLogo + 28;
    // Laid out here only to learn its height, since one or two lines shift everything below.
    // paintEvent() builds the same block again, so style, line limit and alignment must agree in
    // both places.
    ui::TextBlock title(m_result.roomTitle, ui::TextStyle{18, ui::FontWeight::Bold});
    title.setMaxLines(2);
    title.setAlignment(Qt::AlignHCenter);
    const qreal titleH = title.layout(inner);
    m_titleBox = QRectF(kShareCardSide, y, inner, titleH);
    y += titleH + 18;
    m_ringBox = QRectF((kWidth - kShareCardRing) / 2, y, kShareCardRing, kShareCardRing);
    y += kShareCardRing + 22;
    m_headlineBox = QRectF(kShareCardSide, y, inner, 30);
    y += 30 + 14;
    // Pills centred, wrapping.
    m_pillBoxes.clear();
    // Starts with one empty line, so last() is valid from the first pill on. Without pills that
    // line is skipped below and takes no height.
    QList<QList<qreal>> lines{QList<qreal>()};
    qreal lineW = 0;
    for (const Pill &pill : m_pills) {
        const qreal w = shareCardPillWidth(pill);
        // A pill wraps only if its line already holds one, so an overlong pill gets a line to
        // itself and leaves no empty line before it.
        if (!lines.last().isEmpty() && lineW + kShareCardPillGap + w > inner) {
            lines.append(QList<qreal>());
            lineW = 0;
        }
        // The gap depends on whether the line is still empty, so the width has to be added before
        // the pill is appended.
        lineW += (lines.last().isEmpty() ? 0 : kShareCardPillGap) + w;
        lines.last().append(w);
    }
    for (const QList<qreal> &line : lines) {
        if (line.isEmpty())
            continue;
        qreal total = 0;
        for (qreal w : line)
            total += w;
        total += kShareCardPillGap * qreal(line.size() - 1);
        // Each line is centred by its own width. Pills of 100 and 120 with the gap of 8 take 228,
        // and the rest is split between both sides.
        qreal x = (kWidth - total) / 2;
        for (qreal w : line) {
            m_pillBoxes.append(QRectF(x, y, w, kShareCardPillH));
            x += w + kShareCardPillGap;
        }
        y += kShareCardPillH + kShareCardPillGap;
    }
    // Takes back the gap added after the last line, so two lines take 34 + 8 + 34 = 76.
    if (!m_pillBoxes.isEmpty())
        y -= kShareCardPillGap;
    y += 20;
    // Dots in centred rows.
    m_dotBoxes.clear();
    const qreal dot = dotSize(m_result.total);
    // n dots need only n - 1 gaps, hence the extra gap in the numerator. With an inner width of
    // 300 and 18 px dots, 305 / 23 gives 13. The minimum of 1 keeps the loop below from stepping
    // by 0 and never ending.
    const int perRow = std::max(1, int((inner + kShareCardDotGap) / (dot + kShareCardDotGap)));
    for (int start = 0; start < m_dots.size(); start += perRow) {
        // The last row may be shorter and is centred by its own width.
        const int count = std::min<int>(perRow, int(m_dots.size()) - start);
        const qreal rowW = count * dot + (count - 1) * kShareCardDotGap;
        qreal x = (kWidth - rowW) / 2;
        for (int i = 0; i < count; ++i) {
            m_dotBoxes.append(QRectF(x, y, dot, dot));
            x += dot + kShareCardDotGap;
        }
        y += dot + kShareCardDotGap;
    }
    // Anchored to the bottom right corner, independent of y. The footer text in paintEvent() uses
    // the same offsets.
    m_qr->move(int(kWidth - kShareCardSide - kShareCardQr), int(kHeight - kShareCardBottom - kShareCardQr));
}

void ResultShareCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QLinearGradient back(0, 0, 0, kHeight);
    back.setColorAt(0, kShareCardTopColour.color());
    back.setColorAt(0.5, kShareCardMidColour.color());
    back.setColorAt(1, kShareCardBottomColour.color());
    p.fillRect(rect(), back);

    // The glow takes the headline's colour and fades to alpha 0 at the circle's edge, so no
    // outline shows.
    const ui::Rgba tint{m_headline.colour.rgba()};
    QRadialGradient glow(QPointF(kShareCardGlowX + kShareCardGlow / 2, kShareCardGlowY + kShareCardGlow / 2), kShareCardGlow / 2);
    glow.setColorAt(0, tint.withAlpha(kShareCardGlowAlpha).color());
    glow.setColorAt(1, tint.withAlpha(0).color());
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QRectF(kShareCardGlowX, kShareCardGlowY, kShareCardGlow, kShareCardGlow));

    QSvgRenderer logo(AppPaths::asset(QStringLiteral("app_icons/icon_svg/icon.svg")));
    p.save();
    p.setOpacity(kShareCardWatermarkAlpha);
    // The centre lies 70 px in from the right edge. Half the mark is 140 px, so part of it runs
    // off the card and is clipped.
    const QPointF markCentre(kWidth + 70 - kShareCardWatermark / 2, kHeight - 40 - kShareCardWatermark / 2);
    // Moving the origin to the centre first makes the mark turn about itself. A turn of -0.2
    // radians is about 11.5 degrees counterclockwise.
    p.translate(markCentre);
    p.rotate(kShareCardWatermarkTurn * kRadToDeg);
    logo.render(&p, QRectF(-kShareCardWatermark / 2, -kShareCardWatermark / 2, kShareCardWatermark, kShareCardWatermark));
    // Restores opacity and transform; without this the logo and all that follows would be faint
    // and tilted.
    p.restore();

    logo.render(&p, QRectF(kShareCardSide, kShareCardTop, kShareCardLogo, kShareCardLogo));
    QSvgRenderer word(AppPaths::asset(QStringLiteral("app_icons/icon_svg/text_gold.svg")));
    word.render(&p, QRectF(kShareCardSide + kShareCardLogo + 8, kShareCardTop + (kShareCardLogo - kShareCardMarkH) / 2, kShareCardMarkW, kShareCardMarkH));
    const QString cap = caption(m_result);
    if (!cap.isEmpty()) {
        QFont f = shareCardFont(11, ui::FontWeight::Bold);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        p.setFont(f);
        p.setPen(ui::color::Gold.color());
        p.drawText(QRectF(kShareCardSide, kShareCardTop, kWidth - 2 * kShareCardSide, kShareCardLogo), Qt::AlignRight | Qt::AlignVCenter, cap);
    }

    ui::TextBlock title(m_result.roomTitle, ui::TextStyle{18, ui::FontWeight::Bold});
    title.setMaxLines(2);
    title.setAlignment(Qt::AlignHCenter);
    title.layout(m_titleBox.width());
    title.paint(p, m_titleBox.topLeft(), ui::color::TextPrimary);

    // A result without a score is drawn as 0%.
    const qint64 score = m_result.scorePct.value_or(0);
    // The pen is centred on its path, so an inset of half the stroke, 7 px, keeps the ring inside
    // its 196 px box.
    const QRectF ring = m_ringBox.adjusted(kShareCardStroke / 2, kShareCardStroke / 2, -kShareCardStroke / 2, -kShareCardStroke / 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ui::color::TextPrimary.withAlpha(kShareCardTrack).color(), kShareCardStroke, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(ring);
    // Limits the arc to one full turn. The number in the middle is printed from the score itself.
    const double share = std::clamp(double(score) / 100.0, 0.0, 1.0);
    if (share > 0) {
        p.setPen(QPen(result_figures::scoreBand(score), kShareCardStroke, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arcs in sixteenths of a degree. Starting at 90 degrees is twelve o'clock and a
        // negative span runs clockwise, so a score of 75 gives -4320, or 270 degrees.
        p.drawArc(ring, 90 * 16, -int(std::lround(share * 360 * 16)));
    }
    p.setFont(shareCardFont(58, ui::FontWeight::Black));
    p.setPen(ui::color::TextPrimary.color());
    const QRectF scoreBox(m_ringBox.left(), m_ringBox.top() + 40, m_ringBox.width(), 80);
    p.drawText(scoreBox, Qt::AlignCenter, QStringLiteral("%1%").arg(score));
    p.setFont(shareCardFont(14, ui::FontWeight::Medium));
    p.setPen(ui::color::TextBody.color());
    p.drawText(QRectF(m_ringBox.left(), scoreBox.bottom(), m_ringBox.width(), 22), Qt::AlignCenter,
               QStringLiteral("%1 de %2 certas").arg(m_result.correct.value_or(0)).arg(m_result.total));

    const QFont headFont = shareCardFont(22, ui::FontWeight::Bold);
    const qreal iconSide = 22;
    // The text may take what the box leaves after the icon and the 8 px gap; a longer headline is
    // elided to that width.
    const qreal textW = std::min(QFontMetricsF(headFont).horizontalAdvance(m_headline.title), m_headlineBox.width() - iconSide - 8);
    // Centres icon and text as one unit. In a box of 300 a text of 150 leaves 120, so the icon
    // starts 60 from the left.
    const qreal rowX = m_headlineBox.left() + (m_headlineBox.width() - iconSide - 8 - textW) / 2;
    ui::IconGlyph{m_headline.icon, iconSide, m_headline.colour}.paint(
        p, QRectF(rowX, m_headlineBox.top() + (m_headlineBox.height() - iconSide) / 2, iconSide, iconSide));
    p.setFont(headFont);
    p.setPen(ui::color::TextPrimary.color());
    p.drawText(QRectF(rowX + iconSide + 8, m_headlineBox.top(), textW, m_headlineBox.height()), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(headFont).elidedText(m_headline.title, Qt::ElideRight, textW));

    for (qsizetype i = 0; i < m_pills.size() && i < m_pillBoxes.size(); ++i) {
        const Pill &pill = m_pills.at(i);
        // The half pixel inset keeps the 1 px border sharp and inside the box.
        const QRectF box = m_pillBoxes.at(i).adjusted(0.5, 0.5, -0.5, -0.5);
        const ui::Rgba c{pill.colour.rgba()};
        p.setPen(QPen(c.withAlpha(pill.border).color(), 1));
        p.setBrush(c.withAlpha(kShareCardPillFill).color());
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        const QRectF icon(box.left() + 14, box.center().y() - kShareCardPillIcon / 2, kShareCardPillIcon, kShareCardPillIcon);
        // An asset name takes precedence over the glyph.
        if (!pill.pictureAsset.isEmpty()) {
            QSvgRenderer medal(AppPaths::asset(pill.pictureAsset));
            medal.render(&p, icon);
        } else {
            ui::IconGlyph{pill.glyph, kShareCardPillIcon, pill.colour}.paint(p, icon);
        }
        p.setFont(shareCardFont(13, ui::FontWeight::Bold));
        p.setPen(pill.colour);
        p.drawText(QRectF(icon.right() + 6, box.top(), box.right() - icon.right() - 6, box.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   pill.text);
    }

    // The pills leave a pen set, which would outline every dot.
    p.setPen(Qt::NoPen);
    for (qsizetype i = 0; i < m_dots.size() && i < m_dotBoxes.size(); ++i) {
        const QRectF d = m_dotBoxes.at(i);
        p.setBrush(m_dots.at(i));
        p.drawRoundedRect(d, d.width() * 0.28, d.width() * 0.28);
    }

    // Top edge of the QR code. Both footer texts start from it and end 12 px short of the code.
    const qreal footTop = kHeight - kShareCardBottom - kShareCardQr;
    p.setFont(shareCardFont(14, ui::FontWeight::Bold));
    p.setPen(ui::color::TextPrimary.color());
    p.drawText(QRectF(kShareCardSide, footTop + 8, kWidth - 2 * kShareCardSide - kShareCardQr - 12, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Bora treinar junto?"));
    p.setFont(shareCardFont(12, ui::FontWeight::SemiBold));
    p.setPen(ui::color::Gold.color());
    // A long address is elided before it reaches the code. Without an address the text is empty
    // and only the line above remains.
    p.drawText(QRectF(kShareCardSide, footTop + 32, kWidth - 2 * kShareCardSide - kShareCardQr - 12, 20), Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(addressText(), Qt::ElideRight, int(kWidth - 2 * kShareCardSide - kShareCardQr - 12)));
}

} // namespace kelvra

#include "moc_result_share_card.cpp"
