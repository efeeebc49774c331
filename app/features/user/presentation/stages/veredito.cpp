/*
 * Shows a hint, then fades once to a verdict that stays. showVerdict records the answer, lays out
 * the paragraph and starts the fade; each step of the fade repaints, and paintEvent mixes both
 * texts by its value. The paragraph is kept as a finished text layout, so painting does not wrap
 * it again, and it is rebuilt when the width may have changed.
 */
#include "features/user/presentation/stages/veredito.h"

#include "features/user/presentation/stages/stage_palette.h"
#include "platform/ui/icon_glyph.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLine>
#include <cmath>

namespace kelvra::stage {

namespace {
constexpr ui::TextStyle kHintText{11, ui::FontWeight::Regular};
constexpr ui::TextStyle kVerdictText{11, ui::FontWeight::Regular};
constexpr qreal kVerdictLineHeight = 1.45;
constexpr qreal kVerdictDisc = 18;
constexpr qreal kVerdictGlyph = 11;
constexpr qreal kVerdictDiscAlpha = 0.16;
constexpr qreal kVerdictGap = ui::space::Px8;
constexpr char32_t kCheckGlyph = 0xE06C; // check
constexpr char32_t kCrossGlyph = 0xE1B2; // x
} // namespace

Veredito::Veredito(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(hint());
}

QString Veredito::hint()
{
    return QStringLiteral("Chuta uma. Dá pra resolver de cabeça.");
}

QString Veredito::leadIn(bool right)
{
    return right ? QStringLiteral("É isso. ") : QStringLiteral("Não é essa. ");
}

QString Veredito::explanation()
{
    return QStringLiteral("O polígono cobre 5 quadradinhos, então 30 ÷ 5 dá 6 cm² em cada um. No app a IA destrincha "
                          "passo a passo.");
}

QString Veredito::shownText() const
{
    return m_answered ? leadIn(m_right) + explanation() : hint();
}

void Veredito::showVerdict(bool right)
{
    // The first answer wins; a later call changes neither the text nor the running fade.
    if (m_answered)
        return;
    m_answered = true;
    m_right = right;
    // shownText reads both flags, so they must be set before the name and the layout are made from
    // it.
    setAccessibleName(shownText());
    layoutVerdict();
    m_fade.start([this] { update(); }, 0, 1, kCrossFade, {.easing = QEasingCurve::Linear, .keepsDurationWhenReduced = true});
}

QSize Veredito::sizeHint() const
{
    return {kHeight, kHeight};
}

void Veredito::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Until there is an answer no paragraph exists; the hint is wrapped afresh at each paint.
    if (m_answered)
        layoutVerdict();
}

void Veredito::layoutVerdict()
{
    const QFont font = ui::font(kVerdictText);
    QFont bold = font;
    bold.setWeight(QFont::Bold);
    m_verdict = std::make_unique<QTextLayout>(shownText(), font);
    QTextCharFormat lead;
    lead.setFont(bold);
    lead.setForeground(stage_palette::Primary.color());
    // The bold range starts at 0 and is as long as the lead-in, so it must stay the first part of
    // shownText.
    m_verdict->setFormats({QTextLayout::FormatRange{0, int(leadIn(m_right).size()), lead}});
    // At least 1 px, so a widget narrower than the disc and gap does not give the lines a zero or
    // negative width.
    const qreal textWidth = std::max<qreal>(1, width() - kVerdictDisc - kVerdictGap);
    const qreal lineBox = kVerdictText.px * kVerdictLineHeight;
    // Each line gets a box of 11 × 1.45 = 15.95 px, and this shift centres the font's own height
    // in it.
    const qreal ascentShift = (lineBox - QFontMetricsF(font).height()) / 2;
    m_verdict->beginLayout();
    qreal y = 0;
    // createLine returns an invalid line once the text is used up, which ends the loop.
    for (QTextLine line = m_verdict->createLine(); line.isValid(); line = m_verdict->createLine()) {
        line.setLineWidth(textWidth);
        line.setPosition(QPointF(0, y + ascentShift));
        y += lineBox;
    }
    m_verdict->endLayout();
    m_verdictHeight = y;
}

void Veredito::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = m_fade.value();
    if (t < 1) {
        p.setOpacity(1 - t);
        p.setFont(ui::font(kHintText));
        p.setPen(stage_palette::Caption.color());
        p.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, hint());
    }
    if (m_answered && m_verdict && t > 0) {
        p.setOpacity(t);
        const QColor tone = m_right ? stage_palette::Success.color() : stage_palette::Wrong.color();
        // Two lines take 31.9 px, so in a height of 46 they start at 7.05; a taller paragraph
        // starts at 0 instead of above the widget.
        const qreal top = std::max<qreal>(0, (height() - m_verdictHeight) / 2);
        const QRectF disc(0, top, kVerdictDisc, kVerdictDisc);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::withAlpha(tone, kVerdictDiscAlpha));
        p.drawEllipse(disc);
        ui::IconGlyph{m_right ? kCheckGlyph : kCrossGlyph, kVerdictGlyph, tone}.paint(p, disc);
        p.setPen(stage_palette::Secondary.color());
        // The pen colours the explanation; the lead-in keeps the foreground set in its format.
        m_verdict->draw(&p, QPointF(kVerdictDisc + kVerdictGap, top));
    }
}

} // namespace kelvra::stage

#include "moc_veredito.cpp"
