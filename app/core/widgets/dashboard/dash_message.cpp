/*
 * Builds a centred status screen that scrolls once its content no longer fits. The view keeps a
 * scroll area at its own size; inside it, Holder picks the column's width and position, and Body
 * measures, places and paints the content. Heights flow from the inside out: Body works out its
 * height for a width, Holder adds the padding, and the scroll area sizes the page by the result.
 * The same vertical stack is summed when measuring, when placing the button and when painting, so
 * a change in spacing has to go into all three.
 */
#include "core/widgets/dashboard/dash_message.h"

#include "core/motion/app_entrance.h"
#include "core/utils/responsive.h"
#include "core/widgets/dashboard/dash_action_button.h"
#include "platform/ui/icon_glyph.h"

#include <QPainter>
#include <QRadialGradient>
#include <QScrollArea>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kOuterPadding = 28; // × s
constexpr qreal kDashMessageMaxWidth = 400;
constexpr qreal kDashMessageIcon = 34;          // icon()
constexpr qreal kDashMessageDiscPadding = 18;   // × s
constexpr qreal kDiscCentre = 0.28;  // gradient opacity at the centre
constexpr qreal kDiscRim = 0.04;     // and at the rim
constexpr qreal kDashMessageAfterDisc = 20;     // × s
constexpr qreal kDashMessageTitleText = 18;
constexpr qreal kAfterTitle = 10;    // × s
constexpr qreal kMessageText = 13;
constexpr qreal kMessageLineHeight = 1.5;
constexpr qreal kDashMessageBeforeAction = 22;  // × s
} // namespace

/*
         ( icon )        disc: icon + 2 × 18s, radial glow of the colour
           20s
          Title          18, white, bold
           10s
     message, centred    13, grey, 1.5 line height
           22s
       [ action ]
*/
class DashMessage::Body : public QWidget {
public:
    // The button arrives without a parent and becomes a child here, so it moves with the body and
    // dies with it.
    Body(char32_t icon, QColor color, const QString &title, const QString &message, DashActionButton *button)
        : m_icon(icon), m_color(std::move(color)), m_button(button)
    {
        m_title.setText(title);
        m_title.setAlignment(Qt::AlignHCenter);
        m_message.setText(message);
        m_message.setAlignment(Qt::AlignHCenter);
        button->setParent(this);
    }

    // Answers for a width the body need not have yet, since Holder asks before it sets any
    // geometry. Asking restyles the text blocks and lays them out again, which is why they are
    // mutable and why resizing and painting repeat the layout at the real width.
    [[nodiscard]] int contentHeight(int width) const
    {
        const Responsive r(this);
        styleTexts(r);
        const qreal h = disc(r) + r.space(kDashMessageAfterDisc) + m_title.layout(width) + r.space(kAfterTitle) +
                        m_message.layout(width) + r.space(kDashMessageBeforeAction) + m_button->sizeHint().height();
        return int(std::ceil(h));
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const Responsive r(this);
        styleTexts(r);
        // The stack of contentHeight() without the button's height, which leaves y at the button's
        // top edge.
        const qreal y = disc(r) + r.space(kDashMessageAfterDisc) + m_title.layout(width()) + r.space(kAfterTitle) +
                        m_message.layout(width()) + r.space(kDashMessageBeforeAction);
        const QSize hint = m_button->sizeHint();
        m_button->setGeometry((width() - hint.width()) / 2, int(std::round(y)), hint.width(), hint.height());
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Responsive r(this);
        styleTexts(r);
        const qreal d = disc(r);
        const QRectF discBox((width() - d) / 2, 0, d, d);
        // A radius of half the disc puts stop 1 on the rim, so the fade spans exactly the circle
        // drawn.
        QRadialGradient glow(discBox.center(), d / 2);
        glow.setColorAt(0, ui::Rgba{m_color.rgba()}.withAlpha(kDiscCentre).color());
        glow.setColorAt(1, ui::Rgba{m_color.rgba()}.withAlpha(kDiscRim).color());
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(discBox);
        const qreal icon = r.icon(kDashMessageIcon);
        ui::IconGlyph{m_icon, icon, m_color}.paint(p, QRectF(discBox.center() - QPointF(icon, icon) / 2, QSizeF(icon, icon)));
        qreal y = d + r.space(kDashMessageAfterDisc);
        m_title.layout(width());
        m_title.paint(p, QPointF(0, y), ui::color::TextPrimary);
        // height() belongs to the layout() just run at this width, so the layout has to come
        // first.
        y += m_title.height() + r.space(kAfterTitle);
        m_message.layout(width());
        m_message.paint(p, QPointF(0, y), ui::color::TextBody);
    }

private:
    void styleTexts(const Responsive &r) const
    {
        m_title.setStyle({r.text(kDashMessageTitleText), ui::FontWeight::Bold});
        m_message.setStyle({r.text(kMessageText), ui::FontWeight::Regular, 0, kMessageLineHeight});
    }
    // The disc's diameter; unscaled, 34 + 2 × 18 = 70.
    [[nodiscard]] qreal disc(const Responsive &r) const { return r.icon(kDashMessageIcon) + 2 * r.space(kDashMessageDiscPadding); }

    char32_t m_icon;
    QColor m_color;
    DashActionButton *m_button;
    mutable ui::TextBlock m_title;
    mutable ui::TextBlock m_message;
};

// The scrolled page: the entrance-wrapped body centred in it, padded, capped in width.
class DashMessage::Holder : public QWidget {
public:
    Holder(AppEntrance *entrance, Body *body) : m_entrance(entrance), m_body(body)
    {
        entrance->setParent(this);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // QScrollArea reads this flag from the size policy, not from hasHeightForWidth(). Without
        // it the page would stay as tall as the viewport and a long message would be cut off
        // instead of scrolling.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        const qreal pad = Responsive(this).space(kOuterPadding);
        return m_body->contentHeight(bodyWidth(width)) + int(std::ceil(2 * pad));
    }
    // The 400 here is the page's width with padding, so the hint is measured for a narrower body:
    // 400 − 2 × 28 = 344 unscaled.
    [[nodiscard]] QSize sizeHint() const override { return {int(kDashMessageMaxWidth), heightForWidth(int(kDashMessageMaxWidth))}; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const int w = bodyWidth(width());
        const int h = m_body->contentHeight(w);
        const int x = (width() - w) / 2;
        // Centres the body in a tall page but never lets it rise into the top padding: with 700 of
        // height and a body of 300, y is 200; with 356 it is 28, just the padding.
        const int y = std::max(int(std::ceil(Responsive(this).space(kOuterPadding))), (height() - h) / 2);
        m_entrance->setGeometry(x, y, w, h);
    }

private:
    [[nodiscard]] int bodyWidth(int width) const
    {
        const qreal pad = Responsive(this).space(kOuterPadding);
        // Unscaled, a page of 360 gives 304 and one of 600 stops at 400; a page narrower than its
        // padding gives 0, not a negative width.
        return std::max(0, int(std::min<qreal>(kDashMessageMaxWidth, width - 2 * pad)));
    }

    AppEntrance *m_entrance;
    Body *m_body;
};

DashMessage::DashMessage(char32_t icon, const QColor &color, const QString &title, const QString &message,
                         const QString &actionLabel, std::function<void()> onAction, QWidget *parent)
    : QWidget(parent), m_title(title), m_message(message)
{
    m_button = new DashActionButton(actionLabel, color, std::move(onAction));
    auto *body = new Body(icon, color, title, message, m_button);
    body->setAccessibleName(title);
    m_content = body;
    m_entrance = new AppEntrance(body, 0);
    auto *holder = new Holder(m_entrance, body);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(holder);
}

void DashMessage::resizeEvent(QResizeEvent *)
{
    // No layout is installed, so the scroll area follows the view's size only through this call.
    m_scroll->setGeometry(rect());
}

} // namespace kelvra

#include "moc_dash_message.cpp"
