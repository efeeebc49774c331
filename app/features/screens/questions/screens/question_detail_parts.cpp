/*
 * Builds the views shown around a single question: a centred not-found page with a button, a
 * tappable gradient banner, and a scrollable body that puts a card above that banner. Both buttons
 * draw through one painting function and differ in icon, label, arrow and margins, and both put
 * off their action until the press has been handled. The functions at the end exchange a bar, a
 * card or a whole body inside a layout that already exists; the widget going out is released with
 * deleteLater, because the code running may have been called from inside it.
 */
#include "features/screens/questions/screens/question_detail_parts.h"

#include "core/theme/app_theme.h"
#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/card/box_shadow_paint.h"
#include "platform/router/router.h"
#include "platform/router/router_back.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/fonts.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/tokens.h"

#include "platform/ui/bouncing_scroll.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kNotFoundCircle = 80;
constexpr qreal kNotFoundIcon = 36;
constexpr qreal kNotFoundTitle = 18;
constexpr qreal kNotFoundText = 14;
constexpr int kNotFoundMaxWidth = 420;
constexpr int kFeedBannerHeight = 52;
constexpr qreal kFeedBannerRadius = 14;
constexpr qreal kFeedBannerIcon = 20;
constexpr qreal kFeedBannerArrow = 16;
constexpr qreal kFeedBannerLabel = 15;
constexpr QRgb kNotFoundGrey = 0xFF808080;
constexpr qreal kNotFoundCircleAlpha = 0.15;
constexpr char32_t kNotFoundGlyph = 0xE4AD;  // search-x
constexpr char32_t kBankGlyph = 0xE100;      // library
constexpr char32_t kExploreGlyph = 0xE09B;   // compass
constexpr char32_t kArrowGlyph = 0xE049;     // arrow-right

// The grey circle with the not-found icon.
class NotFoundMark : public QWidget {
public:
    explicit NotFoundMark(QWidget *parent) : QWidget(parent) { setFixedSize(kNotFoundCircle, kNotFoundCircle); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::withAlpha(QColor::fromRgba(kNotFoundGrey), kNotFoundCircleAlpha));
        p.drawEllipse(QRectF(rect()));
        // The margin left on each side of the icon: (80 - 36) / 2 = 22, which gives it a 36 by 36
        // square in the middle of the circle.
        const qreal inset = (kNotFoundCircle - kNotFoundIcon) / 2;
        ui::IconGlyph{kNotFoundGlyph, kNotFoundIcon, QColor::fromRgba(kNotFoundGrey)}.paint(
            p, QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }
};

// The full-width gradient button: icon, label and, when asked, a small arrow at the end.
void paintGradientButton(QPainter &p, const QRectF &box, char32_t icon, const QString &label, bool arrow, bool pressed)
{
    // The glow goes down first so that the fill covers its inner part. It keeps full strength
    // while pressed, as the opacity is lowered only around the rounded rectangle.
    paintBoxShadows(p, box, kFeedBannerRadius, AppTheme::glowPurple());
    QLinearGradient fill(box.topLeft(), box.topRight());
    fill.setColorAt(0, QColor(AppPalette::purple));
    fill.setColorAt(1, QColor(AppPalette::lightPurple));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    if (pressed)
        p.setOpacity(0.85);
    p.drawRoundedRect(box, kFeedBannerRadius, kFeedBannerRadius);
    // Back to full before the icon and the label, otherwise a press would dim them together with
    // the fill.
    p.setOpacity(1);
    const QFont f = ui::font(ui::TextStyle{kFeedBannerLabel, ui::FontWeight::SemiBold});
    const qreal tw = QFontMetricsF(f).horizontalAdvance(label);
    // Icon, label and arrow are centred as one group, so the whole width is needed before anything
    // is placed. A label 100 wide with an arrow takes 20 + 100 + 16 plus two gaps, and x starts
    // half of that to the left of the centre.
    const qreal total = kFeedBannerIcon + ui::space::Px8 + tw + (arrow ? ui::space::Px8 + kFeedBannerArrow : 0);
    qreal x = box.center().x() - total / 2;
    ui::IconGlyph{icon, kFeedBannerIcon, Qt::white}.paint(p, QRectF(x, box.center().y() - kFeedBannerIcon / 2, kFeedBannerIcon, kFeedBannerIcon));
    x += kFeedBannerIcon + ui::space::Px8;
    p.setFont(f);
    p.setPen(Qt::white);
    // One unit wider than the measured advance, so that rounding does not cut the last letter at
    // the edge.
    p.drawText(QRectF(x, box.top(), tw + 1, box.height()), Qt::AlignLeft | Qt::AlignVCenter, label);
    if (arrow) {
        x += tw + ui::space::Px8;
        ui::IconGlyph{kArrowGlyph, kFeedBannerArrow, Qt::white}.paint(
            p, QRectF(x, box.center().y() - kFeedBannerArrow / 2, kFeedBannerArrow, kFeedBannerArrow));
    }
}

class BankButton : public ui::Pressable {
public:
    BankButton(std::function<void()> onTap, QWidget *parent) : ui::Pressable(parent)
    {
        ui::setAccessibleRole(this, QAccessible::Button);
        setAccessibleName(QString::fromUtf8(QuestionDetailNotFound::kButton));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The action waits for the next turn of the event loop, since it may remove the page this
        // button stands on while the press is still being handled. With the button as the timer's
        // context, the call is dropped if the button is destroyed first.
        onPressed = [this, onTap] { QTimer::singleShot(0, this, onTap); };
    }
    QSize sizeHint() const override
    {
        const QMarginsF glow = boxShadowReach(AppTheme::glowPurple());
        // The width is left to the expanding size policy. The height adds the room the glow needs
        // above and below the 52 of the button: a glow of 12.4 in all is rounded up to 13 and
        // gives 65.
        return {0, kFeedBannerHeight + int(std::ceil(glow.top() + glow.bottom()))};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QMarginsF glow = boxShadowReach(AppTheme::glowPurple());
        // Takes off the same glow margins that sizeHint() added, so both must change together. The
        // sides are not reduced: the button runs the full width of the widget.
        paintGradientButton(p, QRectF(rect()).marginsRemoved(QMarginsF(0, glow.top(), 0, glow.bottom())), kBankGlyph,
                            QString::fromUtf8(QuestionDetailNotFound::kButton), false, isPressed());
    }
};
} // namespace

QuestionDetailNotFound::QuestionDetailNotFound(std::function<void()> onGoToBank, QWidget *parent)
    : QuestionsThemedView(parent)
{
    setAccessibleName(QString::fromUtf8(kTitle));
    auto *outer = new QVBoxLayout(this);
    outer->addStretch(1);
    auto *box = new QWidget(this);
    box->setMaximumWidth(kNotFoundMaxWidth);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(ui::space::Px24, 0, ui::space::Px24, 0);
    column->setSpacing(ui::space::Px12);
    column->addWidget(new NotFoundMark(box), 0, Qt::AlignHCenter);
    column->addSpacing(ui::space::Px8);
    auto *title = new QLabel(QString::fromUtf8(kTitle), box);
    title->setObjectName(QStringLiteral("notFoundTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(ui::font(ui::TextStyle{kNotFoundTitle, ui::FontWeight::Bold}));
    column->addWidget(title);
    auto *text = new QLabel(QString::fromUtf8(kText), box);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setFont(ui::font(ui::TextStyle{kNotFoundText}));
    column->addWidget(text);
    column->addSpacing(ui::space::Px12);
    m_button = new BankButton(std::move(onGoToBank), box);
    column->addWidget(m_button);
    // The order counts: themeChanged() gives the first entry the primary text colour and the later
    // ones the secondary.
    m_texts = {title, text};
    outer->addWidget(box, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    // Called by hand once the labels exist, because a virtual call made in the base constructor
    // could not reach this override.
    themeChanged();
}

void QuestionDetailNotFound::themeChanged()
{
    const QuestionsDisplayNotifier &n = notifier();
    for (qsizetype i = 0; i < m_texts.size(); ++i) {
        // The palette is copied, changed in one role and set again, which leaves the label's other
        // colours as they were.
        QPalette pal = m_texts[i]->palette();
        pal.setColor(QPalette::WindowText, i == 0 ? n.textPrimary() : n.textSecondary());
        m_texts[i]->setPalette(pal);
    }
}

QuestionDetailFeedBanner::QuestionDetailFeedBanner(QString label, std::function<void()> onTap, QWidget *parent)
    : ui::Pressable(parent), m_label(std::move(label))
{
    ui::setAccessibleRole(this, QAccessible::Button);
    // Reads the member, because the parameter was moved from in the initialiser list.
    setAccessibleName(m_label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    onPressed = [this, onTap] { QTimer::singleShot(0, this, onTap); };
}

QSize QuestionDetailFeedBanner::sizeHint() const
{
    const QMarginsF glow = boxShadowReach(AppTheme::glowPurple());
    // Besides the glow there is a gap above and below. paintEvent() takes off the same amounts, so
    // at this height the painted button comes out at 52, plus what the rounding up added.
    return {0, kFeedBannerHeight + int(std::ceil(glow.top() + glow.bottom())) + ui::space::Px12 * 2};
}

void QuestionDetailFeedBanner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QMarginsF glow = boxShadowReach(AppTheme::glowPurple());
    const QRectF box = QRectF(rect()).marginsRemoved(
        QMarginsF(ui::space::Px16, ui::space::Px12 + glow.top(), ui::space::Px16, ui::space::Px12 + glow.bottom()));
    paintGradientButton(p, box, kExploreGlyph, m_label, true, isPressed());
}

void replaceDetailCard(QWidget *oldCard, QWidget *newCard)
{
    // Works only on a body made by questionDetailBody(): the old card must still sit in its
    // holder, and the row is found by the object name given there.
    QWidget *holder = oldCard->parentWidget();
    auto *row = holder->findChild<QHBoxLayout *>(QStringLiteral("cardRow"));
    newCard->setMaximumWidth(kQuestionDetailMaxWidth);
    newCard->setParent(holder);
    // The new card takes over the slot with its alignment and stretch. replaceWidget hands back
    // the old layout item, which the caller owns; deleting it does not delete the card.
    delete row->replaceWidget(oldCard, newCard);
    // setParent leaves a widget hidden, so the new card has to be shown. The old one lives until
    // the event is over and no layout places it any more, so it is hidden at once.
    newCard->show();
    oldCard->hide();
    oldCard->deleteLater();
}

void swapDetailBar(QVBoxLayout *column, QWidget *current, QWidget *next)
{
    if (current) {
        delete column->replaceWidget(current, next);
        current->deleteLater();
    } else {
        // Index 0 puts the bar above a body the column may already hold.
        column->insertWidget(0, next);
    }
}

void swapDetailBody(QVBoxLayout *column, QWidget *current, QWidget *next)
{
    if (current) {
        current->hide();
        // Only takes the widget out of the layout. It stays a child of the screen until it is
        // deleted, which is why it was hidden first.
        column->removeWidget(current);
        current->deleteLater();
    }
    column->addWidget(next, 1);
    next->show();
}

void leaveQuestionDetail(QWidget *screen, const QString &feedPath)
{
    popOrGo(screen, feedPath);
}

// Everything ends up owned by the returned widget: the card through the holder and the scroll
// area, the banner as a direct child. Deleting the body therefore deletes both.
QWidget *questionDetailBody(QWidget *card, QWidget *banner, QWidget *parent)
{
    auto *body = new QWidget(parent);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *scroll = new QScrollArea(body);
    scroll->setObjectName(QStringLiteral("questionArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The holder follows the viewport's width, which lets the row below centre the card and spares
    // a horizontal scroll bar.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    ui::useKitScrollBars(scroll);
    auto *holder = new QWidget;
    auto *rows = new QVBoxLayout(holder);
    rows->setContentsMargins(0, ui::space::Px12, 0, ui::space::Px12);
    auto *centred = new QHBoxLayout;
    centred->setObjectName(QStringLiteral("cardRow"));
    card->setMaximumWidth(kQuestionDetailMaxWidth);
    // No horizontal alignment is given, so the card grows with the row up to its maximum and is
    // then centred: a row 1000 wide leaves 90 on each side of a card of 820.
    centred->addWidget(card, 1, Qt::AlignTop);
    rows->addLayout(centred);
    rows->addStretch(1);
    scroll->setWidget(holder);
    holder->setAutoFillBackground(false);  // setWidget turns it on
    column->addWidget(scroll, 1);
    banner->setParent(body);
    column->addWidget(banner);
    return body;
}

} // namespace kelvra

#include "moc_question_detail_parts.cpp"
