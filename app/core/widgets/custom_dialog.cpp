/*
 * Shows a modal card with an icon, a title, a subtitle or content view and one or two buttons, and
 * hands the pressed action's result to the caller of show(). CustomDialog is the widget the dialog
 * route holds; CustomDialogCard inside it measures, places and paints everything, shadow included.
 * A press goes from the button through the card's onAction to press() and doPress(), which awaits
 * the action's callback. closeWith() then plays the entrance backwards and closes the route with
 * the result. A callback that throws leaves the dialog open.
 */
#include "core/widgets/custom_dialog.h"

#include "core/app/log_categories.h"
#include "core/utils/responsive.h"
#include "core/widgets/custom_dialog_button.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/dialog_route.h"
#include "platform/ui/entrance_effect.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/text_block.h"

#include <QDebug>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <exception>

namespace kelvra {

namespace {

// Base sizes, scaled through Responsive where the dialog grows with the window.
constexpr qreal kPadding = 24;
constexpr qreal kDiscPadding = 16;
constexpr qreal kCustomDialogIconSize = 32;
constexpr qreal kIconGap = 20;
constexpr qreal kSubtitleGap = 12;
constexpr qreal kButtonsGap = 24;
constexpr qreal kButtonSpacing = 12;
constexpr qreal kTitleSize = 20;
constexpr qreal kSubtitleSize = 14;
constexpr qreal kCustomDialogBorder = 1.5;
constexpr double kCustomDialogBorderOpacity = 0.20;
constexpr double kDiscOpacity = 0.15;
constexpr qreal kEnterScale = 0.9;

constexpr ui::ShadowSpec kDropShadow{ui::color::Shadow.withAlpha(0.30), 0, 8, 24};
constexpr ui::ShadowSpec kGlowShadow{ui::color::Accent.withAlpha(0.10), 0, 0, 32, -4};
constexpr ui::ShadowSpec discGlow(ui::Rgba color)
{
    return {color.withAlpha(0.20), 0, 0, 16, -2};
}

QMarginsF cardMargins()
{
    // Both shadows surround the same card, so each side takes the larger of the two margins and
    // neither shadow is cut off.
    const QMarginsF a = ui::shadowMargins(kDropShadow);
    const QMarginsF b = ui::shadowMargins(kGlowShadow);
    return {std::max(a.left(), b.left()), std::max(a.top(), b.top()), std::max(a.right(), b.right()),
            std::max(a.bottom(), b.bottom())};
}

QMargins roundedOut(const QMarginsF &m)
{
    // Rounded up, since a margin of 23.2 cut to 23 would clip the shadow's edge.
    return {int(std::ceil(m.left())), int(std::ceil(m.top())), int(std::ceil(m.right())), int(std::ceil(m.bottom()))};
}

// The route keeps the card (not its shadow) 40 × 24 from the window's edges; the
// insets may be negative, the shadow then fading out beyond the window.
QMargins routeInsets()
{
    const QMargins shadow = roundedOut(cardMargins());
    // The dialog widget is larger than its card by the shadow, so that part is taken off the
    // distance. A shadow margin of 30 on the left gives 40 - 30 = 10; one of 32 at the bottom
    // gives 24 - 32 = -8.
    return {ui::space::Px40 - shadow.left(), ui::space::Px24 - shadow.top(),
            ui::space::Px40 - shadow.right(), ui::space::Px24 - shadow.bottom()};
}

} // namespace

// The card with its shadow: icon disc, title, subtitle or content, and the buttons.
class CustomDialogCard : public QWidget {
public:
    CustomDialogCard(char32_t icon, QColor iconColor, QString title, QString subtitle, QWidget *content,
                     DialogAction primary, std::optional<DialogAction> secondary, QWidget *parent)
        : QWidget(parent), m_icon(icon), m_iconColor(iconColor), m_primaryAction(std::move(primary)),
          m_secondaryAction(std::move(secondary))
    {
        setAttribute(Qt::WA_NoSystemBackground);
        // These sizes are only a start; layoutFor() sets the scaled ones before anything is
        // measured.
        m_title = ui::TextBlock(title, {kTitleSize, ui::FontWeight::SemiBold, 0, 1.3});
        m_title.setAlignment(Qt::AlignHCenter);
        m_subtitle = ui::TextBlock(subtitle, {kSubtitleSize, ui::FontWeight::Regular, 0, 1.5});
        m_subtitle.setAlignment(Qt::AlignHCenter);
        m_hasSubtitle = !subtitle.isEmpty();
        if (content) {
            m_content = content;
            // The card becomes the parent of the content view and so deletes it along with itself.
            content->setParent(this);
        }
        m_primary = new CustomDialogButton(m_primaryAction.label, m_primaryAction.icon, true,
                                           m_primaryAction.destructive, this);
        // The button hands over the action stored in the card; doPress() makes the copy that has
        // to last through the callback.
        m_primary->onPressed = [this] { press(m_primaryAction); };
        if (m_secondaryAction) {
            m_secondary = new CustomDialogButton(m_secondaryAction->label, m_secondaryAction->icon, false,
                                                 m_secondaryAction->destructive, this);
            m_secondary->onPressed = [this] { press(*m_secondaryAction); };
            // Tab order follows the reading order of the row: secondary, then primary.
            setTabOrder(m_secondary, m_primary);
        }
    }

    CustomDialogButton *primary() const { return m_primary; }
    CustomDialogButton *secondary() const { return m_secondary; }
    bool inRow() const { return m_inRow; }

    // Card geometry for a card width (shadow excluded); lays the children out when apply.
    qreal layoutFor(qreal cardWidth, bool apply)
    {
        // Serves two callers: heightForWidth() measures with apply false, and resizeEvent() places
        // the children with apply true. Either way the text blocks, the offsets and m_inRow are
        // rewritten, so paintEvent() and inRow() go by the latest call. The offsets count from the
        // card's top edge, while child geometry adds the shadow margins.
        const Responsive r(this);
        const qreal s = r.space(1);
        const qreal pad = kPadding * s;
        // Held at 0 when the card is narrower than its padding.
        const qreal inner = std::max<qreal>(0, cardWidth - 2 * pad);
        m_title.setStyle({r.text(kTitleSize), ui::FontWeight::SemiBold, 0, 1.3});
        m_subtitle.setStyle({r.text(kSubtitleSize), ui::FontWeight::Regular, 0, 1.5});
        m_iconPx = r.icon(kCustomDialogIconSize);
        m_disc = m_iconPx + 2 * kDiscPadding * s;
        // The buttons have to be scaled before their heights and natural widths are read below.
        m_primary->applyScale(r);
        if (m_secondary)
            m_secondary->applyScale(r);

        // Runs down the card from one part to the next. At scale 1 the disc is 32 + 2 × 16 = 64,
        // so the title starts at 24 + 64 + 20 = 108. A title 26 high puts the subtitle at 108 + 26
        // + 12 = 146.
        qreal y = pad;
        m_discTop = y;
        y += m_disc + kIconGap * s;
        m_titleTop = y;
        y += m_title.layout(inner);
        // Stays -1 when there is no subtitle to draw, which paintEvent() checks.
        m_subtitleTop = -1;
        if (m_content || m_hasSubtitle) {
            y += kSubtitleGap * s;
            if (m_content) {
                // Rounded down so that the content never gets wider than the space inside the
                // padding.
                const int w = int(std::floor(inner));
                const int h = m_content->hasHeightForWidth() ? m_content->heightForWidth(w)
                                                             : m_content->sizeHint().height();
                if (apply)
                    m_content->setGeometry(int(std::round(margins().left() + pad)), int(std::round(margins().top() + y)),
                                           w, std::max(0, h));
                // A content view without a size hint reports a height of -1 and counts as 0, the
                // same as in its geometry above.
                y += std::max(0, h);
            } else {
                m_subtitleTop = y;
                y += m_subtitle.layout(inner);
            }
        }
        y += kButtonsGap * s;

        const qreal gap = kButtonSpacing * s;
        const qreal bh = m_primary->buttonHeight();
        // From here on positions are in the widget's coordinates, with the shadow margins added.
        const QPointF origin(margins().left() + pad, margins().top() + y);
        if (!m_secondary) {
            m_inRow = false;
            if (apply)
                m_primary->setGeometry(QRectF(origin, QSizeF(inner, bh)).toAlignedRect());
            y += bh;
        } else {
            // The buttons share a row only if both natural widths and the gap fit. With 352 inside
            // the padding, two buttons of 150 need 312 and fit, and each is then given (352 - 12)
            // / 2 = 170.
            m_inRow = m_secondary->naturalWidth() + m_primary->naturalWidth() + gap <= inner;
            const qreal sh = m_secondary->buttonHeight();
            if (m_inRow) {
                const qreal half = (inner - gap) / 2;
                // Both buttons take the taller height, so their edges line up.
                const qreal rowHeight = std::max(bh, sh);
                if (apply) {
                    m_secondary->setGeometry(QRectF(origin, QSizeF(half, rowHeight)).toAlignedRect());
                    m_primary->setGeometry(QRectF(origin + QPointF(half + gap, 0), QSizeF(half, rowHeight)).toAlignedRect());
                }
                y += rowHeight;
            } else {
                // When stacked, the primary button comes first and the secondary one below it.
                if (apply) {
                    m_primary->setGeometry(QRectF(origin, QSizeF(inner, bh)).toAlignedRect());
                    m_secondary->setGeometry(QRectF(origin + QPointF(0, bh + gap), QSizeF(inner, sh)).toAlignedRect());
                }
                y += bh + gap + sh;
            }
        }
        // Rounded up so that a whole-pixel widget height never cuts into the bottom padding.
        return std::ceil(y + pad);
    }

    // Static, so that CustomDialog uses the same margins for its size as the card does for its
    // layout and painting.
    static QMarginsF margins() { return cardMargins(); }

    // Set by CustomDialog; while it is unset a press does nothing.
    std::function<void(const DialogAction &)> onAction;

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const QMarginsF m = margins();
        // Takes off the same margins that heightForWidth() adds, so the card is placed at the
        // width it was measured for.
        layoutFor(width() - m.left() - m.right(), true);
        update();
    }

    /*
        ╭───────────────── card (max form width) ─────────────────╮
        │ pad                                                     │
        │                     ( icon disc )                       │
        │                         20s                             │
        │                        Title                            │
        │                         12s                             │
        │                subtitle  │  content view                │
        │                         24s                             │
        │   [ secondary ]  12s  [  primary  ]  or stacked         │
        │ pad                                                     │
        ╰─────────────────────────────────────────────────────────╯
        shadows (black drop, purple glow) in the margins around it
    */
    void paintEvent(QPaintEvent *) override
    {
        const QMarginsF m = margins();
        const QRectF card = QRectF(rect()).marginsRemoved(m);
        const Responsive r(this);
        const qreal s = r.space(1);
        const qreal pad = kPadding * s;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Shadows go first, because the card's fill has to cover the part that falls beneath it.
        ui::paintShadow(p, card, ui::radius::Dialog, kDropShadow);
        ui::paintShadow(p, card, ui::radius::Dialog, kGlowShadow);
        QPainterPath shape;
        shape.addRoundedRect(card, ui::radius::Dialog, ui::radius::Dialog);
        p.fillPath(shape, ui::color::Surface.color());
        // A stroke is drawn centred on its path. Moving the path in by half of 1.5, that is 0.75,
        // keeps the border inside the card, and the radius shrinks by the same amount so the
        // curves stay parallel.
        const qreal half = kCustomDialogBorder / 2;
        p.setPen(QPen(ui::color::Accent.withAlpha(kCustomDialogBorderOpacity).color(), kCustomDialogBorder));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(card.adjusted(half, half, -half, -half), ui::radius::Dialog - half, ui::radius::Dialog - half);

        const QRectF disc(card.center().x() - m_disc / 2, card.top() + m_discTop, m_disc, m_disc);
        const ui::Rgba tint{m_iconColor.rgba()};
        // A corner radius of half the disc's size makes the glow round.
        ui::paintShadow(p, disc, m_disc / 2, discGlow(tint));
        p.setPen(Qt::NoPen);
        p.setBrush(tint.withAlpha(kDiscOpacity).color());
        p.drawEllipse(disc);
        ui::IconGlyph{m_icon, m_iconPx, m_iconColor}.paint(p, disc);

        // The text blocks were laid out to the width inside the padding and centre their lines
        // there, so they are painted from the left padding edge.
        m_title.paint(p, QPointF(card.left() + pad, card.top() + m_titleTop), ui::color::TextPrimary);
        if (m_subtitleTop >= 0)
            m_subtitle.paint(p, QPointF(card.left() + pad, card.top() + m_subtitleTop), ui::color::TextBody);
    }

private:
    void press(const DialogAction &action)
    {
        if (onAction)
            onAction(action);
    }

    char32_t m_icon;
    QColor m_iconColor;
    DialogAction m_primaryAction;
    std::optional<DialogAction> m_secondaryAction;
    ui::TextBlock m_title;
    ui::TextBlock m_subtitle;
    bool m_hasSubtitle = false;
    // Becomes null if the content view is deleted elsewhere; the next layout then leaves no gap
    // for it, as its subtitle is empty.
    QPointer<QWidget> m_content;
    QPointer<CustomDialogButton> m_primary;
    QPointer<CustomDialogButton> m_secondary;
    bool m_inRow = false;
    qreal m_iconPx = kCustomDialogIconSize;
    qreal m_disc = 0;
    // This and the two offsets below are distances from the card's top edge, without the shadow,
    // written by layoutFor().
    qreal m_discTop = 0;
    qreal m_titleTop = 0;
    qreal m_subtitleTop = -1;
};

CustomDialog::CustomDialog(char32_t icon, DialogAction primaryAction, QString title, CustomDialogOptions options,
                           QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    // Set before the title is moved into the card below.
    setAccessibleName(title);
    const QColor iconColor = options.iconColor.value_or(ui::color::Gold.color());
    // A content view takes the subtitle's place.
    const QString subtitle = options.content ? QString() : options.subtitle;
    if (!subtitle.isEmpty())
        setAccessibleDescription(subtitle);
    m_card = new CustomDialogCard(icon, iconColor, std::move(title), subtitle, options.content,
                                  std::move(primaryAction), std::move(options.secondaryAction), this);
    m_card->onAction = [this](const DialogAction &action) { press(action); };
}

CustomDialog::~CustomDialog() = default;

QCoro::Task<QVariant> CustomDialog::show(QWidget *context, char32_t icon, DialogAction primaryAction, QString title,
                                         CustomDialogOptions options)
{
    // The route's options are filled in first, because options is moved into the dialog further
    // down.
    ui::DialogOptions route;
    route.dismissible = options.dismissible;
    route.insets = routeInsets();
    // Made without a parent and handed to the route, which puts it on screen.
    auto *dialog = new CustomDialog(icon, std::move(primaryAction), std::move(title), std::move(options));
    ui::DialogRoute *shown = ui::DialogRoute::show(context, dialog, route);
    // Taken before the first suspension: the route deletes itself once it has closed.
    QCoro::Task<QVariant> result = shown->result();
    co_return co_await std::move(result);
}

void CustomDialog::press(const DialogAction &action)
{
    // m_busy covers the time a callback runs and m_closing the time the exit plays. A press in
    // either is dropped, so a double click neither runs a callback twice nor closes twice.
    if (m_busy || m_closing)
        return;
    // The task is not awaited; doPress() itself catches what the callback throws.
    doPress(action);
}

QCoro::Task<> CustomDialog::doPress(DialogAction action)
{
    // The action is a copy because this coroutine may run on after the card that held the original
    // is gone. The pointer tells after the await whether the dialog still exists.
    const QPointer<CustomDialog> self(this);
    // An action without a callback closes the dialog with this invalid QVariant.
    QVariant result;
    if (action.callback) {
        m_busy = true;
        try {
            result = co_await action.callback();
        } catch (const std::exception &e) {
            qCWarning(lcScreens) << "❌ CustomDialog: the action failed, the dialog stays open:" << e.what();
            // Lets the user press again after a failure.
            if (self)
                self->m_busy = false;
            co_return;
        } catch (...) {
            qCWarning(lcScreens) << "❌ CustomDialog: the action failed, the dialog stays open";
            if (self)
                self->m_busy = false;
            co_return;
        }
        // The dialog may have been closed and deleted while the callback ran, so no member may be
        // touched before this check.
        if (!self)
            co_return;
        // closeWith() sets m_closing in the same run, so no press can slip in between the two
        // flags.
        m_busy = false;
    }
    closeWith(result);
}

void CustomDialog::closeWith(const QVariant &result)
{
    m_closing = true;
    ui::EntranceEffect *entrance = ui::EntranceEffect::of(m_card);
    const QPointer<CustomDialog> self(this);
    // Runs after the exit animation, when the dialog or its route may already be gone, so both are
    // looked up again. The result is captured by value to last that long.
    const auto pop = [self, result] {
        if (!self)
            return;
        if (ui::ModalRoute *route = ui::ModalRoute::of(self))
            route->close(result);
    };
    // Without an entrance on the card there is nothing to reverse, and the route closes at once.
    if (!entrance) {
        pop();
        return;
    }
    // Connected before reverse() starts, so that an exit that ends immediately is still noticed.
    connect(entrance, &ui::EntranceEffect::exited, this, pop, Qt::SingleShotConnection);
    entrance->reverse();
}

bool CustomDialog::buttonsInRow() const
{
    // Tells how the last layoutFor() arranged the buttons; false before any layout and with a
    // single button.
    return m_card && m_card->inRow();
}

CustomDialogButton *CustomDialog::primaryButton() const
{
    return m_card ? m_card->primary() : nullptr;
}

CustomDialogButton *CustomDialog::secondaryButton() const
{
    return m_card ? m_card->secondary() : nullptr;
}

int CustomDialog::heightForWidth(int width) const
{
    if (!m_card)
        return 0;
    const QMarginsF m = CustomDialogCard::margins();
    // The width given includes the shadow, so the margins come off for the card and are added back
    // to its height. Nothing is moved, as apply is false.
    return int(std::ceil(m_card->layoutFor(width - m.left() - m.right(), false) + m.top() + m.bottom()));
}

QSize CustomDialog::sizeHint() const
{
    // As wide as the form cap, inside the dialog's side insets; the card's shadow around it.
    const QMarginsF m = CustomDialogCard::margins();
    const Responsive r(this);
    // A 360 px window leaves 360 - 2 × 40 = 280 for the card, or less if the form cap is smaller.
    // The outer max keeps a very narrow window from giving a negative width.
    const double card = std::max(0.0, std::min(r.maxFormWidth(), r.width() - 2 * ui::space::Px40));
    const int width = int(std::ceil(card + m.left() + m.right()));
    return {width, heightForWidth(width)};
}

void CustomDialog::resizeEvent(QResizeEvent *)
{
    // The card fills the whole dialog, as it paints its own shadow in the margins.
    if (m_card)
        m_card->setGeometry(rect());
}

void CustomDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The entrance plays once; hiding and showing the dialog again does not repeat it.
    if (m_started || !m_card)
        return;
    m_started = true;
    // The card fades in from nothing while growing from 0.9 of its size. closeWith() looks this
    // effect up on the card and plays it backwards.
    ui::EntranceEffect::play(m_card, {.duration = ui::duration::DialogCard,
                                      .curve = QEasingCurve::OutCubic,
                                      .fadeCurve = QEasingCurve::OutQuad,
                                      .fadeFrom = 0,
                                      .scaleFrom = kEnterScale});
}

} // namespace kelvra

#include "moc_custom_dialog.cpp"
