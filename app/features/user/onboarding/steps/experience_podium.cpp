/*
 * Draws one experience level as a podium: a selectable card that stands taller the higher its
 * position, with a coloured band at its foot. The constructor derives the height, the band's text
 * and the tier colour from the option and its position. After that setMarked is the one entry for
 * changes and passes the marked state on to the surface, plate, mark, title and band. The band
 * animates its own change and paints itself from the animation's present value.
 */
#include "features/user/onboarding/steps/experience_podium.h"

#include "features/user/onboarding/steps/step_texts.h"
#include "features/user/onboarding/widgets/icon_plate.h"
#include "core/widgets/onboarding_palette.h"
#include "core/widgets/select_mark.h"
#include "platform/ui/animation.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kPodiumRadius = ui::radius::Px16;
constexpr int kPodiumBaseHeight = 176;
// Added once per position: position 0 is 176 high, position 2 is 176 + 2 * 22 = 220.
constexpr int kPodiumStep = 22;
constexpr int kPodiumInset = ui::space::Px14;
constexpr qreal kPodiumPlate = 40;
constexpr qreal kPodiumMark = 20;
constexpr int kPodiumBandHeight = 26;
constexpr qreal kPodiumBandRadius = 15;
constexpr double kBandLitFill = 0.9;
constexpr double kBandIdleFill = 0.16;
constexpr auto kBandChange = std::chrono::milliseconds(220);
constexpr ui::TextStyle kPodiumTitle{16, ui::FontWeight::ExtraBold};
constexpr ui::TextStyle kPodiumSubtitle{11.5, ui::FontWeight::Regular, 0, 1.3};
constexpr ui::TextStyle kBandText{10, ui::FontWeight::ExtraBold, 0.8};

// Edits a copy of the label's own palette, so its other colour roles stay as they were.
void paintLabel(QLabel *label, const QColor &color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::ButtonText, color); // what a label inside a button reads
    label->setPalette(pal);
}
} // namespace

// The foot of a podium, filled strongly and lettered dark while its option is chosen.
class PodiumBand : public QWidget {
public:
    PodiumBand(QString text, QColor tier, QWidget *parent) : QWidget(parent), m_text(std::move(text)), m_tier(tier)
    {
        setFixedHeight(kPodiumBandHeight);
    }
    // The new state is reached over 220 ms, so lit() can return a value between 0 and 1 in the
    // meantime.
    void setLit(bool lit) { m_lit.animateTo([this] { update(); }, lit ? 1 : 0, kBandChange); }
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] double lit() const { return m_lit.value(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double t = m_lit.value();
        const QRectF r = rect();
        // The top corners stay square where the band meets the card's body; the bottom ones are
        // rounded to follow the card's own corners, each curve using the square corner as its
        // control point.
        QPainterPath path;
        path.moveTo(r.topLeft());
        path.lineTo(r.topRight());
        path.lineTo(r.right(), r.bottom() - kPodiumBandRadius);
        path.quadTo(r.bottomRight(), QPointF(r.right() - kPodiumBandRadius, r.bottom()));
        path.lineTo(r.left() + kPodiumBandRadius, r.bottom());
        path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - kPodiumBandRadius));
        path.closeSubpath();
        // Fill and lettering move together with t: halfway, the fill's opacity is 0.16 + 0.5 *
        // 0.74 = 0.53 and the text is midway between the tier colour and the dark ink.
        p.fillPath(path, ui::withAlpha(m_tier, ui::lerp(kBandIdleFill, kBandLitFill, t)));
        p.setFont(ui::font(kBandText));
        p.setPen(ui::blend(m_tier, onboarding_palette::Ink, t));
        p.drawText(r, Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    QColor m_tier;
    ui::ValueAnimation m_lit{0};
};

// The base class is built before the members, so it needs its own experienceTierColor call. m_tier
// is declared ahead of the plate and the band, which lets their initialisers use it. Positions
// count from 0 and the band's text from 1, so position 2 reads "3º degrau".
ExperiencePodium::ExperiencePodium(const OnboardingOption &option, int position, QWidget *parent)
    : ChoiceSurface(nullptr, QMargins(ui::space::Px1, ui::space::Px1, ui::space::Px1, ui::space::Px1), kPodiumRadius,
                    experienceTierColor(option.key), parent),
      m_key(option.key), m_tier(experienceTierColor(option.key)),
      m_plate(new IconPlate(option.icon, m_tier, kPodiumPlate)), m_mark(new SelectMark(false, false, kPodiumMark)),
      m_title(new QLabel(option.title)), m_band(new PodiumBand(QString::number(position + 1) + QStringLiteral("º degrau"), m_tier, nullptr))
{
    setAccessibleLabel(option.title + QStringLiteral(". ") + option.subtitle);
    setFixedHeight(kPodiumBaseHeight + kPodiumStep * position);

    auto *content = new QWidget;
    // Mouse events pass through the content and its children to the surface below, so the whole
    // card takes the tap.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *top = new QVBoxLayout;
    top->setContentsMargins(kPodiumInset, kPodiumInset, kPodiumInset, kPodiumInset);
    top->setSpacing(ui::space::Px4);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, ui::space::Px8);
    row->addWidget(m_plate);
    row->addStretch(1);
    row->addWidget(m_mark, 0, Qt::AlignTop);
    top->addLayout(row);
    m_title->setFont(ui::font(kPodiumTitle));
    m_title->setWordWrap(true);
    paintLabel(m_title, ui::color::TextPrimary);
    top->addWidget(m_title);
    auto *subtitle = new QLabel(option.subtitle);
    subtitle->setFont(ui::font(kPodiumSubtitle));
    subtitle->setWordWrap(true);
    // Caps the subtitle at about two lines, so a long text can't push the band out of the fixed
    // height.
    subtitle->setMaximumHeight(2 * QFontMetrics(subtitle->font()).lineSpacing() + ui::space::Px2);
    paintLabel(subtitle, ui::color::TextMuted);
    top->addWidget(subtitle);
    column->addLayout(top);
    column->addStretch(1);
    // The band was created without a parent because the content widget does not exist yet in the
    // initialiser list.
    m_band->setParent(content);
    column->addWidget(m_band);
    layout()->addWidget(content);
}

// Meant to be called with false as well as true: a card does not unmark itself when another one is
// chosen here.
void ExperiencePodium::setMarked(bool marked)
{
    setSelected(marked);
    m_plate->setActive(marked);
    m_mark->setSelected(marked);
    paintLabel(m_title, marked ? m_tier : QColor(ui::color::TextPrimary));
    m_band->setLit(marked);
}

QString ExperiencePodium::bandText() const
{
    return m_band->text();
}

// Reports the animated value rather than the target, so just after setMarked it may still be close
// to the old state.
double ExperiencePodium::bandLit() const
{
    return m_band->lit();
}

} // namespace kelvra

#include "moc_experience_podium.cpp"
