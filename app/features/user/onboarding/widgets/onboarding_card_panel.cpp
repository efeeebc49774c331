/*
 * Builds a fixed-width column that scrolls: a label row, the athlete card and an explanation, over
 * a face the panel paints itself. The scroll area and its content are kept from filling their
 * backgrounds, so what paintEvent() draws shows through behind them. card() hands out the card for
 * callers to update; the widget tree owns it.
 */
#include "features/user/onboarding/widgets/onboarding_card_panel.h"

#include "core/supabase/supabase_backend.h"
#include "core/widgets/athlete_card/athlete_card.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadialGradient>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr ui::Rgba kCardPanelFace{0xFF1C1820};
constexpr double kCardPanelGlowAlpha = 0.22;
constexpr double kCardPanelGlowDown = -0.1; // of half the height, from the centre
constexpr double kCardPanelGlowRadius = 0.9; // of half the shorter side
constexpr int kCardPanelPadY = ui::space::Px32;
constexpr qreal kCardPanelLabelIcon = 12;
constexpr ui::TextStyle kCardPanelTextStyle{12, ui::FontWeight::Regular};
constexpr char32_t kCardPanelLiveGlyph = 0xE412; // sparkles

QLabel *cardPanelText(const QString &text)
{
    auto *label = new QLabel(text);
    label->setFont(ui::font(kCardPanelTextStyle));
    label->setWordWrap(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, ui::color::TextMuted);
    label->setPalette(pal);
    return label;
}
} // namespace

// The card is created without a parent; adding it to the column's layout below makes it a child of
// the scrolled content, which then deletes it.
OnboardingCardPanel::OnboardingCardPanel(QWidget *parent) : QWidget(parent), m_card(new AthleteCard(SupabaseBackend::currentUserId()))
{
    setObjectName(QStringLiteral("OnboardingCardPanel"));
    setFixedWidth(kWidth);
    auto *outer = new QVBoxLayout(this);
    // Leaves the left edge free for the border line drawn in paintEvent().
    outer->setContentsMargins(ui::space::Hairline, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The content takes the viewport's width, so the wrapping text and the card are laid out to
    // fit it, and only the height scrolls.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget;
    scroll->setWidget(content);
    // Has to follow setWidget(), which turns the fill on for the widget it is given.
    content->setAutoFillBackground(false); // the panel paints its face and glow
    outer->addWidget(scroll);

    // The card keeps room for its shadow around its face; the texts line up with the
    // face, the shadow fills the padding.
    const QMargins room = AthleteCard::shadowRoom();
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, kCardPanelPadY, 0, kCardPanelPadY);
    column->setSpacing(0);
    auto *labelRow = new QHBoxLayout;
    labelRow->setContentsMargins(room.left(), 0, room.right(), 0);
    labelRow->setSpacing(ui::space::Px6);
    auto *icon = new ui::IconGlyphView(ui::IconGlyph{kCardPanelLiveGlyph, kCardPanelLabelIcon, ui::color::TextMuted});
    icon->setFixedSize(int(kCardPanelLabelIcon), int(kCardPanelLabelIcon));
    labelRow->addWidget(icon);
    QLabel *live = cardPanelText(QStringLiteral("Seu cartão, ao vivo"));
    live->setWordWrap(false);
    labelRow->addWidget(live, 1);
    column->addLayout(labelRow);
    // The card's shadow room above and below spaces it from the texts.
    column->addWidget(m_card);
    QLabel *explain = cardPanelText(QStringLiteral("Cada resposta preenche uma linha. É com ele que você entra no ranking."));
    explain->setContentsMargins(room.left(), 0, room.right(), 0);
    column->addWidget(explain);
    // Takes up spare height, so the column stays at the top of a tall panel.
    column->addStretch(1);
}

void OnboardingCardPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kCardPanelFace);
    // For a panel 420 wide and 800 high the centre is at y = 400 * 0.9 = 360, slightly above the
    // middle, and the radius is 0.9 * 210 = 189. Past that radius the gradient stays fully
    // transparent and the face shows alone.
    const QPointF centre(width() / 2.0, height() / 2.0 * (1 + kCardPanelGlowDown));
    QRadialGradient glow(centre, kCardPanelGlowRadius * std::min(width(), height()) / 2.0);
    glow.setColorAt(0, ui::withAlpha(ui::color::Accent, kCardPanelGlowAlpha));
    glow.setColorAt(1, ui::withAlpha(ui::color::Accent, 0));
    p.fillRect(rect(), glow);
    // Drawn last, so that neither the face nor the glow covers it.
    p.fillRect(QRect(0, 0, ui::space::Hairline, height()), ui::color::Hairline);
}

} // namespace kelvra

#include "moc_onboarding_card_panel.cpp"
