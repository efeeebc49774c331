/*
 * Paints the chat page's surroundings by hand from the shared theme tokens and holds little state
 * of its own. The owner pushes values in through setState, setMessage, setWide and setMissingXp,
 * while the callbacks given to the constructors carry taps and keys back out. The app bar creates
 * the widgets of both layouts once and afterwards only switches their visibility, icons and texts.
 * The locked page reuses the bar's button, its height and the backdrop, and its practice button
 * goes to the router directly.
 */
#include "features/screens/ai/screens/ai_chat_frame.h"

#include "core/utils/br_numbers.h"

#include "core/app/app_paths.h"
#include "features/screens/ai/widgets/ai_chat_icons.h"
#include "features/screens/ai/widgets/ai_quality_selector.h"
#include "platform/router/router.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tinted_svg.h"
#include "platform/ui/tooltip.h"
#include "platform/ui/tokens.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>

namespace kelvra {

namespace {
using namespace std::chrono_literals;

constexpr qreal kAiBarIcon = 17;
constexpr ui::Rgba kBarButtonHover = ui::color::Hairline.withAlpha(0.80);
constexpr ui::Rgba kAiBarFill = ui::color::PageBackground.withAlpha(0.92);
constexpr auto kBarTooltipDelay = 400ms;
constexpr qreal kTitleGlyph = 14;
const ui::TextStyle kAiWideTitleStyle{17, ui::FontWeight::Bold};

constexpr ui::Rgba kBackdropPurple{0xFF3D1E4D};
constexpr double kBackdropMiddle = 0.18;
constexpr ui::Rgba kPurpleOrb = ui::color::Accent.withAlpha(0.10);
constexpr ui::Rgba kGoldOrb = ui::color::Gold.withAlpha(0.07);

constexpr ui::Rgba kAiBannerFill = ui::color::Danger.withAlpha(0.10);
constexpr ui::Rgba kAiBannerLine = ui::color::Danger.withAlpha(0.20);
constexpr qreal kAiBannerRadius = 12;
constexpr qreal kAiBannerGlyph = 16;
const ui::TextStyle kAiBannerText{13, ui::FontWeight::Regular, 0, 1.35};

constexpr int kLockedTile = 72;
constexpr int kLockedSparkle = 36;
const ui::TextStyle kLockedPill{12, ui::FontWeight::SemiBold};
const ui::TextStyle kLockedTitle{22, ui::FontWeight::Bold, 0, 1.25};
const ui::TextStyle kLockedText{14, ui::FontWeight::Regular, 0, 1.45};
const ui::TextStyle kLockedButton{15, ui::FontWeight::Bold};
constexpr int kLockedColumn = 420;
constexpr int kLockedButtonHeight = 52;

// A soft glow: a circle painted only by its blurred shadow.
void paintGlowOrb(QPainter &p, QPointF centre, qreal diameter, ui::Rgba colour)
{
    // Half the side as corner radius makes the shadow's shape a circle. The 0.4 factor ties the
    // glow to the size: 104 for the 260 orb, 120 for the 300 one.
    const QRectF box(centre.x() - diameter / 2, centre.y() - diameter / 2, diameter, diameter);
    ui::paintShadow(p, box, diameter / 2, ui::ShadowSpec{colour, 0, 0, diameter * 0.4, 20});
}

// The locked page's tile: a purple diagonal gradient with the sparkles in white.
class AiLockedTile : public QWidget {
public:
    explicit AiLockedTile(QWidget *parent) : QWidget(parent) { setFixedSize(kLockedTile, kLockedTile); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Running from corner to corner is what makes the gradient diagonal; the locked button
        // below ends at y = 0 instead and so runs left to right.
        QLinearGradient g(0, 0, width(), height());
        g.setColorAt(0, ui::color::AccentLight.color());
        g.setColorAt(1, ui::color::Accent.color());
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(rect()), ui::radius::Dialog + 4, ui::radius::Dialog + 4);
        // Rendered for this screen's pixel ratio, so the sparkles stay sharp on high-density
        // displays.
        const QPixmap sparkles = ui::TintedSvg::pixmap(AppPaths::asset(QStringLiteral("icons/sparkles.svg")),
                                                       QSize(kLockedSparkle, kLockedSparkle), Qt::white, devicePixelRatioF());
        // Centres the picture: (72 - 36) / 2 leaves 18 px on each side. The fallback glyph uses
        // the same box, so the tile looks alike when the SVG gives no pixmap.
        const QRectF box((width() - kLockedSparkle) / 2.0, (height() - kLockedSparkle) / 2.0, kLockedSparkle, kLockedSparkle);
        if (!sparkles.isNull())
            p.drawPixmap(box.topLeft(), sparkles);
        else
            ui::IconGlyph::of(ai_icon::Sparkle, kLockedSparkle, Qt::white).paint(p, box);
    }
};

// "Nível N necessário" in a purple pill with a lock glyph.
class AiLockedPill : public QWidget {
public:
    AiLockedPill(QString text, QWidget *parent) : QWidget(parent), m_text(std::move(text))
    {
        setAccessibleName(m_text);
        // m_text is already set by the initialiser list, so sizeHint can measure it here. The size
        // is fixed once, which works because the text never changes afterwards.
        setFixedSize(sizeHint());
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        // The bare 12 is the side of the lock glyph drawn in paintEvent, followed by the gap and
        // the padding of both ends. Change these together with the painting, or the text gets cut.
        // The text width is rounded up for the same reason.
        const QFontMetricsF fm(ui::font(kLockedPill));
        return {int(std::ceil(fm.horizontalAdvance(m_text))) + 12 + ui::space::Px6 + 2 * ui::space::Px12, int(fm.height()) + 2 * ui::space::Px6};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts the centre of the 1-px pen on pixel centres: a 100-px width
        // gives edges at 0.5 and 99.5, so the outline stays crisp and inside the widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(ui::color::Accent.withAlpha(0.45).color(), 1));
        p.setBrush(ui::color::Accent.withAlpha(0.18).color());
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        const QRectF glyph(ui::space::Px12, height() / 2.0 - 6, 12, 12);
        ui::IconGlyph::of(ai_icon::Lock, 12, ui::color::AccentLight).paint(p, glyph);
        p.setFont(ui::font(kLockedPill));
        p.setPen(ui::color::AccentLight.color());
        // The rectangle reaches past the right edge, but with left alignment only its start
        // decides where the text goes.
        p.drawText(QRectF(glyph.right() + ui::space::Px6, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }

private:
    QString m_text;
};

// The full-width purple gradient button of the locked page.
class AiLockedButton : public ui::Pressable {
public:
    // Takes no action itself: the owner assigns onPressed after construction, as the locked page
    // does.
    AiLockedButton(QString label, QWidget *parent) : ui::Pressable(parent), m_label(std::move(label))
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(m_label);
        ui::setAccessibleRole(this, QAccessible::Button);
        setFixedHeight(kLockedButtonHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, ui::color::Accent.color());
        g.setColorAt(1, ui::color::AccentLight.color());
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        // Set before the first shape and never reset, so the glyph and the label dim together with
        // the fill while pressed.
        p.setOpacity(isPressed() ? 0.85 : 1);
        p.drawRoundedRect(QRectF(rect()), ui::radius::Card, ui::radius::Card);
        const QFont font = ui::font(kLockedButton);
        const qreal textWidth = QFontMetricsF(font).horizontalAdvance(m_label);
        constexpr qreal icon = 18;
        // Icon, gap and label are centred as one group, so the free width is what remains after
        // all three, halved. On a button narrower than the group x turns negative and both ends
        // are clipped alike.
        const qreal x = (width() - textWidth - icon - ui::space::GapSmall) / 2;
        ui::IconGlyph::of(ai_icon::Questions, icon, Qt::white).paint(p, QRectF(x, height() / 2.0 - icon / 2, icon, icon));
        p.setFont(font);
        p.setPen(Qt::white);
        // The 2 extra px keep a fractional text width from clipping the last letter.
        p.drawText(QRectF(x + icon + ui::space::GapSmall, 0, textWidth + 2, height()), Qt::AlignLeft | Qt::AlignVCenter, m_label);
    }

private:
    QString m_label;
};

} // namespace

// ---- app-bar button ----

AiAppBarButton::AiAppBarButton(ui::IconRef icon, QString name, std::function<void()> onTap, QWidget *parent)
    : ui::Pressable(parent), m_icon(icon)
{
    onPressed = std::move(onTap);
    setFixedSize(40, 40);
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint on enter and leave; paintEvent picks the disc and the glyph colour from
    // isHovered(), so without it the look could lag behind the pointer.
    setAttribute(Qt::WA_Hover);
    setAccessibleName(name);
    ui::setAccessibleRole(this, QAccessible::Button);
}

// Keeps at most one tooltip per button. An empty text deletes it, which does nothing when there is
// none; otherwise an existing one is given the new text and only a missing one is attached.
// AiAppBar::setState can therefore call this on each layout change without piling them up.
void AiAppBarButton::setTooltipText(const QString &text)
{
    if (text.isEmpty()) {
        delete ui::Tooltip::of(this);
        return;
    }
    if (ui::Tooltip *tip = ui::Tooltip::of(this))
        tip->setText(text);
    else
        ui::Tooltip::attach(this, text, ui::TooltipPlacement::Below, kBarTooltipDelay);
}

// The icon is read only while painting, so the repaint has to be requested here.
void AiAppBarButton::setIcon(ui::IconRef icon)
{
    m_icon = icon;
    update();
}

QString AiAppBarButton::tooltipText() const
{
    // The lookup takes a non-const widget; the cast is only for that, as nothing is modified.
    const ui::Tooltip *tip = ui::Tooltip::of(const_cast<AiAppBarButton *>(this));
    return tip ? tip->text() : QString();
}

void AiAppBarButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isHovered()) {
        p.setPen(Qt::NoPen);
        p.setBrush(kBarButtonHover.color());
        p.drawEllipse(QRectF(rect()));
    }
    // Centres the glyph on the disc: in a 40-px button the box starts at 20 - 8.5 = 11.5.
    const QRectF box(width() / 2.0 - kAiBarIcon / 2, height() / 2.0 - kAiBarIcon / 2, kAiBarIcon, kAiBarIcon);
    ui::IconGlyph::of(m_icon, kAiBarIcon, isHovered() ? ui::color::TextPrimary : ui::color::TextBody).paint(p, box);
}

// ---- wide title ----

AiWideTitle::AiWideTitle(QWidget *parent) : QWidget(parent)
{
    // The words are painted rather than held by a label, so screen readers need them as a name.
    setAccessibleName(QStringLiteral("Kelvra AI"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize AiWideTitle::sizeHint() const
{
    const QFontMetricsF fm(ui::font(kAiWideTitleStyle));
    return {int(std::ceil(kTitleGlyph + ui::space::GapSmall + fm.horizontalAdvance(QStringLiteral("Kelvra AI")))), int(std::ceil(fm.height()))};
}

// Lets the layout shrink the title down to the sparkle and its gap; paintEvent then elides the
// text to what is left. With the full width as minimum, the title would push the buttons aside
// instead.
QSize AiWideTitle::minimumSizeHint() const
{
    return {int(kTitleGlyph) + ui::space::GapSmall, sizeHint().height()};
}

void AiWideTitle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    ui::IconGlyph::of(ai_icon::Sparkle, kTitleGlyph, ui::color::Gold).paint(p, QRectF(0, height() / 2.0 - kTitleGlyph / 2, kTitleGlyph, kTitleGlyph));
    const QFont font = ui::font(kAiWideTitleStyle);
    const qreal x = kTitleGlyph + ui::space::GapSmall;
    p.setFont(font);
    p.setPen(ui::color::TextPrimary.color());
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(font).elidedText(QStringLiteral("Kelvra AI"), Qt::ElideRight, width() - x));
}

// ---- app bar ----

AiAppBar::AiAppBar(AiChatController *controller, AiAppBarActions actions, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("AiAppBar"));
    setFixedHeight(kHeight);
    // The bar sits outside the page's scope: it carries its own with the same layout.
    m_scope = new AiLayoutScope(this, AiLayout::compact);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(ui::space::Px8, ui::space::Px10, ui::space::Px8, ui::space::Px10);
    m_row->setSpacing(ui::space::Px4);
    // Each button gets its own copy of its callback, so the actions struct need not outlive this
    // constructor.
    m_history = new AiAppBarButton(ai_icon::Conversations, QStringLiteral("Conversas"), actions.onHistory, this);
    m_back = new AiAppBarButton(ui::IconRef{0xE048}, QStringLiteral("Voltar"), actions.onBack, this); // arrow-left
    m_title = new AiWideTitle(this);
    m_quality = new AiQualitySelector(controller, AiQualitySelectorVariant::appBar, this);
    m_new = new AiAppBarButton(ai_icon::NewConversation, QStringLiteral("Nova conversa"), actions.onNewConversation, this);
    m_row->addWidget(m_history);
    m_row->addWidget(m_back);
    m_row->addSpacing(ui::space::Px4);
    // The title and the quality selector both have stretch 1, but setState shows only one of them
    // at a time and a hidden widget takes no room, so the visible one gets all the free width and
    // keeps the last button at the right edge.
    m_row->addWidget(m_title, 1);
    m_row->addWidget(m_quality, 1, Qt::AlignLeft | Qt::AlignVCenter);
    m_row->addWidget(m_new);
    // Has to come last, since it touches the scope and nearly every widget created above. It
    // brings them to the compact look until the owner reports the real layout.
    setState(AiLayout::compact, false);
}

// Can be called repeatedly with the same values, because each property is set outright from the
// two arguments and nothing depends on the previous state. The back button is left alone and stays
// visible in both layouts.
void AiAppBar::setState(AiLayout layout, bool historyOpen)
{
    m_scope->setLayout(layout);
    const bool wide = isWide(layout);
    const bool sideButtons = !wide || !historyOpen;
    m_history->setVisible(sideButtons);
    m_new->setVisible(sideButtons);
    // On compact the empty text removes the tooltip that a wide layout may have left behind.
    m_history->setTooltipText(wide ? QStringLiteral("Mostrar conversas") : QString());
    m_new->setTooltipText(wide ? QStringLiteral("Nova conversa") : QString());
    // The history button's spoken name follows the layout like its icon and tooltip; the
    // new-conversation button keeps the name from its constructor.
    m_history->setAccessibleName(wide ? QStringLiteral("Mostrar conversas") : QStringLiteral("Conversas"));
    m_title->setVisible(wide);
    m_quality->setVisible(!wide);
    m_history->setIcon(wide ? ai_icon::SidePanel : ai_icon::Conversations);
}

void AiAppBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The fill is 92% opaque, so a little of what lies behind shows through. The hairline goes on
    // afterwards, inside the bar's bottom edge, so it does not add to the height.
    p.fillRect(rect(), kAiBarFill.color());
    p.fillRect(QRect(0, height() - ui::space::Hairline, width(), ui::space::Hairline), ui::color::Hairline.color());
}

// ---- background ----

AiBackground::AiBackground(QWidget *parent) : QWidget(parent)
{
    // The backdrop covers the whole parent, so clicks must pass through it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // No layout manages the backdrop: it sizes itself to the parent now and again on each later
    // resize seen through the event filter. Lowering it keeps the parent's other children painted
    // on top. Without a parent it is an ordinary widget.
    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
        lower();
    }
}

bool AiBackground::eventFilter(QObject *watched, QEvent *event)
{
    // Only observes: the base class's result is returned, so the parent still handles its own
    // resize.
    if (watched == parent() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        lower();
    }
    return QWidget::eventFilter(watched, event);
}

void AiBackground::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, ui::color::PageBackground.color());
    // The gradient starts and ends in the page colour and carries the purple only in the middle,
    // so the backdrop's corners blend with plain pages.
    g.setColorAt(0.5, ui::blend(ui::color::PageBackground.color(), kBackdropPurple.color(), kBackdropMiddle));
    g.setColorAt(1, ui::color::PageBackground.color());
    p.fillRect(rect(), g);
    // Written as the box's corner plus its radius: a 260 box at (-60, -80) has its centre at (70,
    // 50), so part of the glow falls outside the widget.
    paintGlowOrb(p, QPointF(-60 + 130, -80 + 130), 260, kPurpleOrb);
    // The 300 box overhangs the right and bottom edges by 100 px. On a 400 × 800 area the centre
    // is (350, 750), so the glow follows the corner when the size changes.
    paintGlowOrb(p, QPointF(width() + 100 - 150, height() + 100 - 150), 300, kGoldOrb);
}

// ---- error banner ----

AiErrorBanner::AiErrorBanner(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AiErrorBanner"));
    auto *row = new QHBoxLayout(this);
    // The red glyph is painted, not laid out, so the left margin reserves its padding, width and
    // gap. paintEvent draws it from the same constants; change both or the text runs into it.
    row->setContentsMargins(ui::space::Px12 + int(kAiBannerGlyph) + ui::space::GapSmall, ui::space::Px10, ui::space::Px12, ui::space::Px10);
    m_text = new ui::TextBlockView(QString(), kAiBannerText, ui::color::Danger.color(), 0, this);
    row->addWidget(m_text);
}

void AiErrorBanner::setMessage(const QString &message)
{
    m_text->setText(message);
    // The banner itself is announced with the message, so the name must change along with the
    // text.
    setAccessibleName(message);
}

QString AiErrorBanner::message() const
{
    return m_text->text();
}

void AiErrorBanner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(kAiBannerLine.color(), 1));
    p.setBrush(kAiBannerFill.color());
    p.drawRoundedRect(box, kAiBannerRadius, kAiBannerRadius);
    // Placed from the top rather than centred, so it stays beside the first line when a long
    // message wraps.
    ui::IconGlyph::of(ui::IconRef{0xE07F}, kAiBannerGlyph, ui::color::Danger) // circle-alert
        .paint(p, QRectF(ui::space::Px12, ui::space::Px10 + 1, kAiBannerGlyph, kAiBannerGlyph));
}

// ---- keyboard shortcuts ----

AiKeyboardShortcuts::AiKeyboardShortcuts(QWidget *page, AiShortcutActions actions) : QObject(page), m_page(page)
{
    // The page owns each shortcut and the lambda holds its own copy of the action, so the actions
    // struct may go away. An action left empty makes the key do nothing. Shortcuts start disabled
    // to match m_wide being false.
    const auto bind = [this, page](QKeyCombination keys, std::function<void()> action) {
        auto *shortcut = new QShortcut(QKeySequence(keys), page);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut); // only while the chat holds the focus
        shortcut->setAutoRepeat(true);
        shortcut->setEnabled(false);
        connect(shortcut, &QShortcut::activated, this, [action] {
            if (action)
                action();
        });
        m_shortcuts << shortcut;
    };
    // Two modifiers times three actions gives six shortcuts. By default Qt on macOS reports
    // Command as ControlModifier and Control as MetaModifier, so binding both covers either key
    // there.
    for (const Qt::KeyboardModifier command : {Qt::ControlModifier, Qt::MetaModifier}) {
        bind(QKeyCombination(command | Qt::ShiftModifier, Qt::Key_O), actions.onNewConversation);
        bind(QKeyCombination(command, Qt::Key_Backslash), actions.onToggleHistory);
        bind(QKeyCombination(command, Qt::Key_K), actions.onSearch);
    }
}

void AiKeyboardShortcuts::setWide(bool wide)
{
    // Without this return, each repeated call with true could move the focus again. It relies on
    // m_wide and the enabled flags changing together, here and nowhere else.
    if (wide == m_wide)
        return;
    m_wide = wide;
    for (QShortcut *s : std::as_const(m_shortcuts))
        s->setEnabled(wide);
    // The shortcuts fire only while the page or a child has the focus. A focused child, such as a
    // text field being typed in, keeps it; when the focus is elsewhere or nowhere, the page takes
    // it.
    if (wide && m_page && !m_page->isAncestorOf(QApplication::focusWidget()))
        m_page->setFocus(Qt::OtherFocusReason);
}

// ---- locked page ----

AiLevelLockedScreen::AiLevelLockedScreen(int requiredLevel, std::function<void()> onBack, QWidget *parent)
    : QWidget(parent), m_level(requiredLevel)
{
    setObjectName(QStringLiteral("AiLevelLockedScreen"));
    // Created first and kept out of the layout below, so the bar and the column stack above it and
    // it can fill the page on its own.
    auto *background = new AiBackground(this);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    auto *bar = new QWidget(this);
    bar->setFixedHeight(AiAppBar::kHeight);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(ui::space::Px8, ui::space::Px10, ui::space::Px8, ui::space::Px10);
    m_back = new AiAppBarButton(ui::IconRef{0xE048}, QStringLiteral("Voltar"), std::move(onBack), bar);
    barRow->addWidget(m_back);
    barRow->addStretch(1);
    stack->addWidget(bar);

    auto *centre = new QWidget(this);
    auto *centreRow = new QHBoxLayout(centre);
    // The bottom margin mirrors the bar's height, so the column is centred on the whole page and
    // not just on the space under the bar. At 800 px high the column's area runs from 60 to 740,
    // with its middle at 400.
    centreRow->setContentsMargins(ui::space::Px24, 0, ui::space::Px24, AiAppBar::kHeight);
    auto *column = new QWidget(centre);
    // Keeps text lines and the button from stretching on wide windows; narrower pages shrink the
    // column.
    column->setMaximumWidth(kLockedColumn);
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new AiLockedTile(column), 0, Qt::AlignHCenter);
    col->addSpacing(ui::space::GapSection);
    col->addWidget(new AiLockedPill(pillText(), column), 0, Qt::AlignHCenter);
    col->addSpacing(ui::space::GapLarge);
    auto *title = new ui::TextBlockView(titleText(), kLockedTitle, ui::color::TextPrimary.color(), 0, column);
    title->setAlignment(Qt::AlignHCenter);
    title->setAccessibleName(titleText());
    col->addWidget(title);
    col->addSpacing(ui::space::Gap);
    const QString hint = hintText();
    auto *text = new ui::TextBlockView(hint, kLockedText, ui::color::TextBody.color(), 0, column);
    text->setAlignment(Qt::AlignHCenter);
    text->setAccessibleName(hint);
    // Kept so that setMissingXp can rewrite the hint in place when the XP arrives after the page
    // is built.
    m_hint = text;
    col->addWidget(text);
    col->addSpacing(ui::space::Px32);
    auto *button = new AiLockedButton(QStringLiteral("Ir para questões"), column);
    const QPointer<AiLevelLockedScreen> self(this);
    // The router is looked up at the press, so the page can be built before it sits under one. If
    // the page is gone or no router is found, the press does nothing.
    button->onPressed = [self] {
        if (Router *router = self ? Router::of(self) : nullptr)
            router->go(QStringLiteral("/praticar"));
    };
    m_practice = button;
    col->addWidget(button);
    centreRow->addWidget(column, 1, Qt::AlignVCenter);
    stack->addWidget(centre, 1);
    m_background = background;
}

QString AiLevelLockedScreen::hintText() const
{
    const QString keepOn = QStringLiteral("Continue respondendo questões e acumulando XP para desbloquear a IA.");
    // An unknown amount and one of zero or less both give only the general advice, so the page
    // never shows a count such as "Faltam 0 XP".
    if (!m_missingXp || *m_missingXp <= 0)
        return keepOn;
    // With 350 missing for level 5 this gives "Faltam 350 XP para o Nível 5. " followed by the
    // general advice, which is appended after the markers are filled.
    return QStringLiteral("Faltam %1 XP para o Nível %2. ").arg(brGrouped(*m_missingXp)).arg(m_level) + keepOn;
}

void AiLevelLockedScreen::setMissingXp(std::optional<qint64> xp)
{
    // Two unset values also compare equal, so repeated updates cost nothing. Going from a number
    // back to unset is a change and returns the hint to the general advice.
    if (xp == m_missingXp)
        return;
    m_missingXp = xp;
    if (m_hint) {
        m_hint->setText(hintText());
        // The accessible name was copied at construction and does not follow setText here, so it
        // is renewed too.
        m_hint->setAccessibleName(hintText());
    }
}

// Needs only m_level, which the initialiser list sets, so the constructor can already call this
// and titleText.
QString AiLevelLockedScreen::pillText() const
{
    return QStringLiteral("Nível ") + QString::number(m_level) + QStringLiteral(" necessário");
}

QString AiLevelLockedScreen::titleText() const
{
    return QStringLiteral("Você precisa estar no\nNível ") + QString::number(m_level) + QStringLiteral(" para usar o Kelvra AI");
}


} // namespace kelvra

#include "moc_ai_chat_frame.cpp"
