/*
 * Builds the sign-in promotion in two forms, a scrolling sheet and a two-pane dialog, out of the
 * same emblem, texts, benefit rows and buttons. Both forms paint their own rounded surface beneath
 * their children and work out their height from the inner layouts for a given width. The two
 * buttons run callbacks handed in by whoever opens the promotion, while the close control finds
 * the enclosing route and closes it by itself.
 */
#include "features/screens/olympiads/widgets/auth_promo_views.h"

#include "core/widgets/desktop_dialog.h"
#include "platform/ui/bouncing_scroll.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/pressable.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>

namespace kelvra {

namespace {
constexpr char32_t kPromoCloseGlyph = 0xE1B2;   // x
constexpr char32_t kPromoStarGlyph = 0xE176;    // star
constexpr char32_t kPromoQuestionsGlyph = 0xE05F; // book-open
constexpr char32_t kPromoProgressGlyph = 0xE180;  // target
constexpr char32_t kPromoStreakGlyph = 0xE0D2;    // flame
constexpr QRgb kPromoDeepPurple = 0xFF2A1535;
constexpr QRgb kPromoLightPurple = 0xFFAB68C4;
constexpr qreal kSheetHeadline = 22;
constexpr qreal kDialogHeadline = 28;
constexpr qreal kSheetSubtitle = 13;
constexpr qreal kDialogSubtitle = 14;
constexpr qreal kBenefitText = 13;
constexpr int kBenefitBox = 34;
constexpr int kPromoCloseBox = 32;
constexpr int kPromoHandleW = 36;
constexpr int kHandleH = 4;
constexpr qreal kPromoDialogRadius = 20;
constexpr qreal kPromoSheetRadius = 24;
constexpr qreal kPromoButtonText = 14;
// Share of the outer radius at which the star's inner corners lie; a smaller value makes the
// points thinner.
constexpr qreal kOddRadius = 0.4;

QWidget *promoText(const QString &text, qreal size, ui::FontWeight weight, QColor color, qreal spacing = 0)
{
    return new ui::TextBlockView(text, {size, weight, spacing}, color);
}

// The close control: a 32 × 32 rounded square with a cross.
QWidget *promoCloseButton(const QString &tooltip)
{
    auto *glyph = new ui::IconGlyphView(ui::IconGlyph{kPromoCloseGlyph, 16, ui::color::TextBody.color()});
    glyph->setFixedSize(kPromoCloseBox, kPromoCloseBox);
    auto *press = new ui::Pressable;
    press->setObjectName(QStringLiteral("auth-promo-close"));
    press->setAccessibleName(QStringLiteral("Fechar"));
    if (!tooltip.isEmpty())
        press->setToolTip(tooltip);
    press->setCursor(Qt::PointingHandCursor);
    press->setFixedSize(kPromoCloseBox, kPromoCloseBox);
    auto *l = new QVBoxLayout(press);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(glyph);
    // The route is looked up at the press, not here, because the button is not yet inside a route
    // while it is being built. Outside any route a press does nothing.
    QWidget *self = press;
    press->onPressed = [self] {
        if (ui::ModalRoute *route = ui::ModalRoute::of(self))
            route->close();
    };
    return press;
}

// Appends the rows at the end of the column, so the place of the call among the caller's other
// additions sets where they appear. It returns the same column.
QVBoxLayout *promoBenefits(QVBoxLayout *col)
{
    for (const AuthPromoBenefit &b : authPromoBenefits())
        col->addWidget(new AuthPromoBenefitRow(b.icon, QColor::fromRgba(b.accent), QString::fromUtf8(b.text)));
    return col;
}
} // namespace

// Built on the first call and kept for the life of the program, so the reference stays valid. The
// texts are UTF-8 bytes and must be read with fromUtf8 to keep their accents.
const std::array<AuthPromoBenefit, 3> &authPromoBenefits()
{
    static const std::array<AuthPromoBenefit, 3> rows{{
        {kPromoQuestionsGlyph, 0xFFECC855, "Questões de olimpíadas reais com gabarito"},
        {kPromoProgressGlyph, 0xFF4CAF50, "Simulados, modo focado e progresso personalizado"},
        {kPromoStreakGlyph, 0xFFFFA726, "Streak diário e ranking entre estudantes"},
    }};
    return rows;
}

// Traces eight corners 45 degrees apart, clockwise from the top, alternating between the outer
// radius and 0.4 of it, which gives a four-pointed star. In a 20 px square at the origin the radii
// are 10 and 4: the first corner is (10, 0) and the second about (12.8, 7.2). The radius comes
// from the width alone, so a square is expected.
QPainterPath authPromoStarPath(const QRectF &square)
{
    const QPointF c = square.center();
    const qreal outer = square.width() / 2;
    QPainterPath path;
    for (int k = 0; k < 8; ++k) {
        const qreal angle = (k * 45.0 - 90.0) * std::numbers::pi / 180.0;
        const qreal r = k % 2 == 0 ? outer : outer * kOddRadius;
        const QPointF p(c.x() + r * std::cos(angle), c.y() + r * std::sin(angle));
        if (k == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

AuthPromoStarDot::AuthPromoStarDot(int size, QColor color, QWidget *parent) : QWidget(parent), m_color(color)
{
    setFixedSize(size, size);
    // The dots are decoration, so mouse events pass through to what lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AuthPromoStarDot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(authPromoStarPath(QRectF(rect())), m_color);
}

// The two dots are child widgets and so appear over the glow, ring and star that paintEvent draws.
// Their offsets count from opposite corners: gold near the top right, light purple near the bottom
// left.
AuthPromoEmblem::AuthPromoEmblem(QWidget *parent) : QWidget(parent)
{
    setFixedSize(kSize, kSize);
    auto *gold = new AuthPromoStarDot(6, ui::color::Gold.color(), this);
    gold->move(kSize - 14, 6);
    auto *light = new AuthPromoStarDot(4, QColor::fromRgba(kPromoLightPurple), this);
    light->move(8, kSize - 14);
}

void AuthPromoEmblem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    // The gradient's radius equals that of the ellipse it fills, so the glow reaches zero alpha
    // exactly at the rim and shows no hard edge.
    QRadialGradient glow(box.center(), kSize / 2.0);
    glow.setColorAt(0, ui::color::Accent.withAlpha(0.35).color());
    glow.setColorAt(1, ui::color::Accent.withAlpha(0.0).color());
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(box);
    p.setPen(QPen(ui::color::Accent.withAlpha(0.35).color(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(box.adjusted(6, 6, -6, -6));
    ui::IconGlyph{kPromoStarGlyph, 24, ui::color::Gold.color()}.paint(p, box);
}

AuthPromoBenefitRow::AuthPromoBenefitRow(char32_t icon, QColor accent, const QString &text, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::Gap);
    // A class local to a function cannot carry Q_OBJECT; this one needs no signals or slots, only
    // its own painting.
    class Box : public QWidget {
    public:
        Box(char32_t icon, QColor accent) : m_icon(icon), m_accent(accent) { setFixedSize(kBenefitBox, kBenefitBox); }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            QColor fill = m_accent;
            // The tile behind the icon is the icon's own accent at 14% opacity, so one colour per
            // row is enough.
            fill.setAlphaF(0.14);
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawRoundedRect(QRectF(rect()), 10, 10);
            ui::IconGlyph{m_icon, 17, m_accent}.paint(p, QRectF(rect()));
        }

    private:
        char32_t m_icon;
        QColor m_accent;
    };
    row->addWidget(new Box(icon, accent), 0, Qt::AlignVCenter);
    // The stretch of 1 gives the text all the width left beside the fixed tile.
    row->addWidget(promoText(text, kBenefitText, ui::FontWeight::Regular, ui::color::TextBody.color()), 1, Qt::AlignVCenter);
}

// One class serves both looks: the primary flag picks the object name here and the colours in
// paintEvent, while size and behaviour are the same.
AuthPromoButton::AuthPromoButton(const QString &label, bool primary, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_label(label), m_primary(primary), m_onTap(std::move(onTap))
{
    setObjectName(primary ? QStringLiteral("auth-promo-primary") : QStringLiteral("auth-promo-secondary"));
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    // Lets the button take focus by Tab as well as by click; without focus keyPressEvent would not
    // be reached.
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void AuthPromoButton::click()
{
    if (m_onTap)
        m_onTap();
}

void AuthPromoButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 1 px border is centred on the outline, so half of it falls outside the box; the inset
    // keeps it from being cut off at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (m_primary) {
        QLinearGradient fill(box.topLeft(), box.bottomRight());
        const QColor purple = ui::color::Accent.color();
        // In Qt's percentages, lighter(118) raises the brightness by 18% and darker(125) divides
        // it by 1.25, to 80%.
        fill.setColorAt(0, m_hovered ? purple.lighter(118) : purple);
        fill.setColorAt(1, m_hovered ? QColor::fromRgba(kPromoLightPurple) : purple.darker(125));
        p.setPen(m_hovered ? QPen(ui::color::Gold.color(), 1) : Qt::NoPen);
        p.setBrush(fill);
    } else {
        p.setPen(QPen(m_hovered ? ui::color::TextMuted.color() : ui::color::Outline.color(), 1));
        p.setBrush(m_hovered ? ui::color::Outline.color() : ui::color::Hairline.color());
    }
    p.drawRoundedRect(box, ui::radius::Card, ui::radius::Card);
    p.setFont(ui::font(ui::TextStyle{kPromoButtonText, ui::FontWeight::SemiBold}));
    p.setPen(m_primary ? ui::color::TextPrimary.color() : ui::color::TextBody.color());
    p.drawText(rect(), Qt::AlignCenter, m_label);
}

void AuthPromoButton::enterEvent(QEnterEvent *)
{
    m_hovered = true;
    update();
}

void AuthPromoButton::leaveEvent(QEvent *)
{
    m_hovered = false;
    update();
}

void AuthPromoButton::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the button cancels the tap, so a press can be abandoned by dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
}

// Return, Enter and Space act like a tap. Other keys go to the base class, which leaves them
// unaccepted so that they travel on to the parent widgets.
void AuthPromoButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
        click();
    else
        QWidget::keyPressEvent(event);
}

AuthPromoSheet::AuthPromoSheet(std::function<void()> onPrimary, std::function<void()> onSecondary, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AuthPromoSheet"));
    // Everything sits in one content widget inside a scroll area, so a sheet with too little
    // height scrolls instead of squeezing its rows.
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(ui::space::PaddingPanel, ui::space::Px10, ui::space::PaddingPanel, ui::space::PaddingPanel);
    col->setSpacing(ui::space::Gap);
    auto *handle = new QWidget;
    handle->setFixedSize(kPromoHandleW, kHandleH);
    // A plain widget does not fill its background by itself; this flag and the Window colour set
    // below are what make the handle visible.
    handle->setAutoFillBackground(true);
    QPalette hp = handle->palette();
    hp.setColor(QPalette::Window, ui::color::Outline.color());
    handle->setPalette(hp);
    col->addWidget(handle, 0, Qt::AlignHCenter);
    auto *header = new QHBoxLayout;
    header->addWidget(new AuthPromoEmblem);
    header->addStretch(1);
    header->addWidget(promoCloseButton({}), 0, Qt::AlignTop);
    col->addLayout(header);
    // Both headline parts form one text block with a forced line break, so the break stays between
    // them at any width.
    col->addWidget(promoText(QString::fromUtf8(AuthPromoTexts::kHeadlineTop) + QLatin1Char('\n') +
                                 QString::fromUtf8(AuthPromoTexts::kHeadlineBottom),
                             kSheetHeadline, ui::FontWeight::ExtraBold, ui::color::TextPrimary.color()));
    col->addWidget(promoText(QString::fromUtf8(AuthPromoTexts::kSubtitle), kSheetSubtitle, ui::FontWeight::Regular,
                             ui::color::TextBody.color()));
    col->addSpacing(ui::space::GapSmall);
    promoBenefits(col);
    col->addSpacing(ui::space::GapLarge);
    col->addWidget(new AuthPromoButton(QString::fromUtf8(AuthPromoTexts::kPrimary), true, std::move(onPrimary)));
    col->addWidget(new AuthPromoButton(QString::fromUtf8(AuthPromoTexts::kSecondary), false, std::move(onSecondary)));
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so its layout adapts to a narrow window; the
    // horizontal bar is off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    // The sheet paints its own surface: neither the area nor its content fills over it
    // (a style sheet here would also give the scroll bar the style sheet's look).
    scroll->viewport()->setAutoFillBackground(false);
    // Must come after setWidget, which switches the content's background fill on.
    content->setAutoFillBackground(false);
    ui::useKitScrollBars(scroll);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(scroll);
}

// A scroll area does not report the height its content would need, so this looks inside and asks
// the content's layout. The result is the full height without scrolling, which may exceed what the
// sheet is given; without content it is 0.
int AuthPromoSheet::heightForWidth(int width) const
{
    const auto *scroll = findChild<QScrollArea *>();
    if (!scroll || !scroll->widget())
        return 0;
    const QWidget *content = scroll->widget();
    return content->layout() ? content->layout()->totalHeightForWidth(width) : content->sizeHint().height();
}

void AuthPromoSheet::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    const QRectF box(rect());
    // The shape runs 24 px past the bottom, the same as the corner radius, so the lower curves
    // fall outside the widget. In a sheet 600 px tall they start at 600, leaving only the top
    // corners rounded.
    shape.addRoundedRect(box.adjusted(0, 0, 0, kPromoSheetRadius), kPromoSheetRadius, kPromoSheetRadius);
    p.fillPath(shape, ui::color::Surface.color());
}

AuthPromoDialog::AuthPromoDialog(std::function<void()> onPrimary, std::function<void()> onSecondary, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AuthPromoDialog"));
    setMaximumWidth(kMaxWidth);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *left = new QWidget;
    left->setObjectName(QStringLiteral("auth-promo-left"));
    auto *lc = new QVBoxLayout(left);
    lc->setContentsMargins(32, 32, 28, 32);
    lc->setSpacing(ui::space::GapLarge);
    lc->addWidget(new AuthPromoEmblem);
    // Spare height goes between the emblem and the headline, which keeps the text at the foot of
    // the pane.
    lc->addStretch(1);
    lc->addWidget(promoText(QString::fromUtf8(AuthPromoTexts::kHeadlineTop) + QLatin1Char('\n') +
                                QString::fromUtf8(AuthPromoTexts::kHeadlineBottom),
                            kDialogHeadline, ui::FontWeight::ExtraBold, ui::color::TextPrimary.color()));
    lc->addWidget(promoText(QString::fromUtf8(AuthPromoTexts::kSubtitle), kDialogSubtitle, ui::FontWeight::Regular,
                            ui::color::TextBody.color()));
    auto *right = new QWidget;
    auto *rc = new QVBoxLayout(right);
    rc->setContentsMargins(28, 16, 28, 28);
    rc->setSpacing(ui::space::Gap);
    rc->addWidget(promoCloseButton(QStringLiteral("Fechar (Esc)")), 0, Qt::AlignRight);
    rc->addWidget(promoText(QString::fromUtf8(AuthPromoTexts::kDialogLabel), 11, ui::FontWeight::Bold,
                            ui::color::TextMuted.color(), 1.5));
    rc->addSpacing(ui::space::GapTight);
    promoBenefits(rc);
    // Takes the spare height above the buttons, so they stay at the bottom when the left pane is
    // the taller one.
    rc->addStretch(1);
    rc->addSpacing(ui::space::GapLarge);
    rc->addWidget(new AuthPromoButton(QString::fromUtf8(AuthPromoTexts::kPrimary), true, std::move(onPrimary)));
    rc->addWidget(new AuthPromoButton(QString::fromUtf8(AuthPromoTexts::kSecondary), false, std::move(onSecondary)));
    // With the horizontal hints ignored, the stretches 5 and 6 alone divide the width. Otherwise a
    // long text could move the split away from the 5/11 at which paintEvent ends the coloured
    // pane.
    left->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    right->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(left, 5);
    row->addWidget(right, 6);
}

QSize AuthPromoDialog::sizeHint() const
{
    return {kMaxWidth, heightForWidth(kMaxWidth)};
}

// Measures each pane at its own share of the width and takes the taller. At 1100 px the panes are
// 500 and 600 px wide. It relies on the constructor's order, left pane first and right pane
// second, and on the 5 to 6 stretch, so a change there must be repeated here.
int AuthPromoDialog::heightForWidth(int width) const
{
    const auto *row = static_cast<QHBoxLayout *>(layout());
    const int leftW = width * 5 / 11;
    int h = 0;
    if (QWidget *l = row->itemAt(0)->widget())
        h = std::max(h, l->layout()->totalHeightForWidth(leftW));
    if (QWidget *r = row->itemAt(1)->widget())
        h = std::max(h, r->layout()->totalHeightForWidth(width - leftW));
    return h;
}

void AuthPromoDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kPromoDialogRadius, kPromoDialogRadius);
    p.fillPath(shape, ui::color::Surface.color());
    // The coloured pane is a plain rectangle; clipping to the rounded shape stops it from covering
    // the left corners.
    p.setClipPath(shape);
    const QRectF leftPane(0, 0, width() * 5.0 / 11.0, height());
    QLinearGradient fill(leftPane.topLeft(), leftPane.bottomRight());
    fill.setColorAt(0, QColor::fromRgba(kPromoDeepPurple));
    fill.setColorAt(1, ui::color::Accent.color());
    p.fillRect(leftPane, fill);
    // The clip must go before the outline is drawn, since it would cut away the outer half of the
    // line. The outline comes last so that it also runs over the coloured pane.
    p.setClipping(false);
    p.setPen(QPen(ui::color::Outline.color(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

} // namespace kelvra

#include "moc_auth_promo_views.cpp"
