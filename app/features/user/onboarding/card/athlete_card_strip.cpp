/*
 * Builds a one-row widget out of a medallion, a title over a summary, and fill dots, on a rounded
 * gradient box that it paints itself. The constructor lays the children out and ends in setData,
 * so the strip has placeholder texts before real data arrives. Later setData calls refresh all
 * four children from the same AthleteCardData, with the summary line built by the static
 * summaryOf.
 */
#include "features/user/onboarding/card/athlete_card_strip.h"

#include "core/widgets/athlete_card/athlete_card_look.h"
#include "core/widgets/athlete_card/athlete_medallion.h"
#include "core/widgets/athlete_card/athlete_strength_dots.h"
#include "core/widgets/elided_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kStripRadius = 16;
constexpr double kStripBorder = 0.40;
constexpr int kStripPadLeft = 10;
constexpr int kStripPadRight = 14;
constexpr int kStripPadY = 8;
constexpr int kStripMedallion = 34;
constexpr int kStripGap = 10;
constexpr ui::TextStyle kStripTitleStyle{14, ui::FontWeight::Bold};
constexpr ui::TextStyle kStripSummaryStyle{11.5, ui::FontWeight::Regular};
} // namespace

AthleteCardStrip::AthleteCardStrip(QString userId, QWidget *parent)
    : QWidget(parent), m_userId(std::move(userId)), m_medallion(new AthleteMedallion(kStripMedallion)),
      m_title(new ElidedLabel(QString())), m_summary(new ElidedLabel(QString())), m_dots(new AthleteStrengthDots)
{
    // The children were created without a parent; adding them to this layout hands them to the
    // widget, which then deletes them.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kStripPadLeft, kStripPadY, kStripPadRight, kStripPadY);
    row->setSpacing(kStripGap);
    row->addWidget(m_medallion);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_title->setFont(ui::font(kStripTitleStyle));
    QPalette pal = m_title->palette();
    pal.setColor(QPalette::WindowText, ui::color::TextPrimary);
    m_title->setPalette(pal);
    m_summary->setFont(ui::font(kStripSummaryStyle));
    // The same palette copy goes on to the summary, with just the text colour replaced.
    pal.setColor(QPalette::WindowText, athlete_card_look::Body);
    m_summary->setPalette(pal);
    texts->addWidget(m_title);
    texts->addWidget(m_summary);
    // Stretch 1 gives the texts the spare width, while the dots keep their own size.
    row->addLayout(texts, 1);
    row->addWidget(m_dots, 0, Qt::AlignVCenter);
    setData(AthleteCardData{});
}

QString AthleteCardStrip::summaryOf(const AthleteCardData &data)
{
    QStringList parts;
    if (data.hasState())
        parts << *data.stateCode;
    for (int i = 0; i < data.olympiads.size() && i < kSummaryChips; ++i)
        parts << data.olympiads[i].label;
    // With five olympiads the loop adds two labels and this adds "+3"; with exactly two there is
    // no counter.
    if (data.olympiads.size() > kSummaryChips)
        parts << QStringLiteral("+%1").arg(data.olympiads.size() - kSummaryChips);
    if (data.experience)
        parts << data.experience->shortLabel;
    return parts.isEmpty() ? QStringLiteral("Montando seu cartão") : parts.join(QStringLiteral(" · "));
}

void AthleteCardStrip::setData(const AthleteCardData &data)
{
    const QString first = data.firstName();
    m_title->setFullText(first.isEmpty() ? QStringLiteral("Seu cartão") : first);
    m_summary->setFullText(summaryOf(data));
    m_medallion->setContent(data.initials(), data.avatarConfig, m_userId);
    m_dots->setFilled(data.filled());
}

QString AthleteCardStrip::titleText() const
{
    return m_title->fullText();
}

QString AthleteCardStrip::summaryText() const
{
    return m_summary->fullText();
}

void AthleteCardStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, the one-pixel pen lies wholly inside the widget, so the border
    // isn't cut off at the edges.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor(athlete_card_look::Purple.withAlpha(kStripBorder)), 1));
    p.setBrush(athlete_card_look::faceGradient(box));
    p.drawRoundedRect(box, kStripRadius, kStripRadius);
}

} // namespace kelvra

#include "moc_athlete_card_strip.cpp"
