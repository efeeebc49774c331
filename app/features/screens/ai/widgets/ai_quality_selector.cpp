/*
 * Paints two kinds of clickable anchor for the answer quality level and runs the menu that
 * switches it. The selector builds one anchor according to its variant and wires both directions:
 * the controller's changed signal goes through refresh() into the anchor's setLabel(), and a press
 * starts the open() coroutine, which waits for the dropdown and passes the chosen id to the
 * controller. open() never writes the label itself, so the shown text follows only what the
 * controller reports. Both anchors measure and paint with the same constants and fonts, so a size
 * hint and its paint code have to change together.
 */
#include "features/screens/ai/widgets/ai_quality_selector.h"

#include "core/app/app_paths.h"
#include "features/screens/ai/controllers/ai_chat_controller.h"
#include "features/screens/ai/widgets/ai_chat_icons.h"
#include "features/screens/ai/widgets/ai_dropdown.h"
#include "features/screens/ai/widgets/ai_layout.h"
#include "platform/async/async.h"
#include "platform/system/haptics.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/tinted_svg.h"
#include "platform/ui/tokens.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kBarSparkle = 16;
const ui::TextStyle kBarBrand{18, ui::FontWeight::Bold};
const ui::TextStyle kBarLevel{14, ui::FontWeight::Regular};
constexpr qreal kBarDot = 3;
constexpr qreal kBarChevron = 16;
constexpr int kQualityBarGap = ui::space::Px8;
constexpr int kQualityBarPadV = ui::space::Px6;

const ui::TextStyle kQualityPillLabel{12, ui::FontWeight::SemiBold};
constexpr qreal kPillChevron = 12;
constexpr int kQualityPillPadH = ui::space::Px10;
constexpr int kQualityPillPadV = ui::space::Px6;
constexpr int kPillGap = ui::space::Px4;
constexpr ui::Rgba kPillFillIdle = ui::color::Hairline.withAlpha(0.40);
constexpr ui::Rgba kPillFillHover = ui::color::Hairline.withAlpha(0.70);
constexpr ui::Rgba kPillOutlineIdle = ui::color::Outline.withAlpha(0.60);
constexpr ui::Rgba kPillOutlineHover = ui::color::Accent.withAlpha(0.40);
constexpr qreal kQualityCheckGlyph = 16;

// Built on first use and shared by the measuring, painting and accessibility code, so the width
// reserved for the brand is that of the text drawn.
const QString &brandName()
{
    static const QString name = QStringLiteral("Kelvra AI");
    return name;
}

// The leading slot of a level's row: the purple check on the level in force.
class AiQualityCheckSlot : public QWidget {
public:
    // The state is fixed at construction, which is enough because open() builds new slots whenever
    // the menu is built.
    AiQualityCheckSlot(bool checked, QWidget *parent = nullptr) : QWidget(parent), m_checked(checked)
    {
        setObjectName(QStringLiteral("AiQualityCheckSlot"));
        // An unchecked slot keeps the same size as a checked one, so the labels of all rows start
        // at the same x.
        setFixedSize(AiQualitySelector::kCheckSlot, AiQualitySelector::kCheckSlot);
        // Lets the pointer through to the row beneath, so a click on the check counts as a click
        // on the level.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        if (checked)
            setAccessibleName(QStringLiteral("Selecionado"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_checked)
            return;
        QPainter p(this);
        ui::IconGlyph::of(ai_icon::Check, kQualityCheckGlyph, ui::color::AccentLight).paint(p, QRectF(rect()));
    }

private:
    bool m_checked;
};

} // namespace

// ---- app-bar anchor ----

AiQualityAppBarAnchor::AiQualityAppBarAnchor(QWidget *parent) : ui::Pressable(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // Preferred lets a layout squeeze the anchor below its size hint, down to minimumSizeHint();
    // shownLabel() then elides the level.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ui::setAccessibleRole(this, QAccessible::Button);
}

void AiQualityAppBarAnchor::setLabel(const QString &label)
{
    m_label = label;
    setAccessibleName(brandName() + QStringLiteral(" · ") + label);
    // The label's width is part of sizeHint(), so the layout must be told to ask again; update()
    // alone would repaint at the old width.
    updateGeometry();
    update();
}

// Everything in the row except the level's label, in the order paintEvent() lays it out; the last
// gap, before the chevron, is half size. With gaps of 8 and a brand 80 wide: 16 + 8 + 80 + 8 + 3 +
// 8 + 4 + 16 = 143. A change to the x steps in paintEvent() must be mirrored here, or the label
// gets the wrong room.
qreal AiQualityAppBarAnchor::fixedWidth() const
{
    const QFontMetricsF brand(ui::font(kBarBrand));
    return kBarSparkle + kQualityBarGap + brand.horizontalAdvance(brandName()) + kQualityBarGap + kBarDot + kQualityBarGap + kQualityBarGap / 2.0
           + kBarChevron;
}

QString AiQualityAppBarAnchor::shownLabel() const
{
    const QFontMetricsF fm(ui::font(kBarLevel));
    // The label gets what the fixed parts leave: at width 200 with 143 fixed, 57 remain. The clamp
    // keeps the room from going negative when the anchor is narrower than its fixed parts.
    const qreal room = std::max<qreal>(0, width() - fixedWidth());
    return fm.elidedText(m_label, Qt::ElideRight, room);
}

QSize AiQualityAppBarAnchor::sizeHint() const
{
    const QFontMetricsF level(ui::font(kBarLevel));
    const QFontMetricsF brand(ui::font(kBarBrand));
    return {int(std::ceil(fixedWidth() + level.horizontalAdvance(m_label))), int(std::ceil(brand.height())) + 2 * kQualityBarPadV};
}

QSize AiQualityAppBarAnchor::minimumSizeHint() const
{
    // Reserves room for the ellipsis alone, so at the narrowest size the sparkle, brand, dot and
    // chevron still fit whole.
    const QFontMetricsF level(ui::font(kBarLevel));
    return {int(std::ceil(fixedWidth() + level.horizontalAdvance(QStringLiteral("…")))), sizeHint().height()};
}

void AiQualityAppBarAnchor::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal mid = height() / 2.0;
    qreal x = 0;
    // The device pixel ratio is passed along so the artwork is rendered sharp on high-density
    // screens, while the layout below keeps counting in logical pixels.
    const QPixmap sparkle = ui::TintedSvg::pixmap(AppPaths::asset(QStringLiteral("icons/sparkles.svg")),
                                                  QSize(kBarSparkle, kBarSparkle), ui::color::Gold, devicePixelRatioF());
    if (!sparkle.isNull())
        p.drawPixmap(QPointF(x, mid - kBarSparkle / 2.0), sparkle);
    else // without the packed artwork, the sparkle glyph of the chat's icon table
        ui::IconGlyph::of(ai_icon::Sparkle, kBarSparkle, ui::color::Gold).paint(p, QRectF(x, mid - kBarSparkle / 2.0, kBarSparkle, kBarSparkle));
    x += kBarSparkle + kQualityBarGap;
    const QFont brandFont = ui::font(kBarBrand);
    const qreal brandWidth = QFontMetricsF(brandFont).horizontalAdvance(brandName());
    p.setFont(brandFont);
    p.setPen(ui::color::TextPrimary.color());
    // The extra pixel of width guards against clipping: drawText() cuts at the rectangle, and
    // glyphs can reach slightly past their measured advance.
    p.drawText(QRectF(x, 0, brandWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, brandName());
    x += brandWidth + kQualityBarGap;
    p.setPen(Qt::NoPen);
    p.setBrush(ui::color::TextMuted.color());
    p.drawEllipse(QPointF(x + kBarDot / 2, mid), kBarDot / 2, kBarDot / 2);
    x += kBarDot + kQualityBarGap;
    const QString shown = shownLabel();
    const QFont levelFont = ui::font(kBarLevel);
    // Measures the elided text rather than m_label, so the chevron sits right behind what is
    // visible.
    const qreal levelWidth = QFontMetricsF(levelFont).horizontalAdvance(shown);
    p.setFont(levelFont);
    p.setPen(ui::color::TextBody.color());
    p.drawText(QRectF(x, 0, levelWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
    x += levelWidth + kQualityBarGap / 2.0;
    ui::IconGlyph::of(ai_icon::Chevron, kBarChevron, ui::color::TextBody).paint(p, QRectF(x, mid - kBarChevron / 2, kBarChevron, kBarChevron));
}

// ---- composer anchor ----

AiQualityComposerAnchor::AiQualityComposerAnchor(QWidget *parent) : ui::Pressable(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Makes Qt repaint the widget when the pointer enters or leaves.
    setAttribute(Qt::WA_Hover);
    ui::setAccessibleRole(this, QAccessible::Button);
}

void AiQualityComposerAnchor::setLabel(const QString &label)
{
    m_label = label;
    setAccessibleName(QStringLiteral("Qualidade: ") + label);
    updateGeometry();
    update();
}

// The fractional content width is rounded up once, then the padding is added. With a gap of 4 and
// side padding of 10, a label 40.3 wide gives ceil(40.3 + 4 + 12) + 20 = 77. The Fixed size policy
// makes this the real width, which is why paintEvent() draws m_label without eliding it.
QSize AiQualityComposerAnchor::sizeHint() const
{
    const QFontMetricsF fm(ui::font(kQualityPillLabel));
    return {int(std::ceil(fm.horizontalAdvance(m_label) + kPillGap + kPillChevron)) + 2 * kQualityPillPadH,
            int(std::ceil(fm.height())) + 2 * kQualityPillPadV};
}

void AiQualityComposerAnchor::hoveredChanged()
{
    // Only the target changes here; paintEvent() reads the current blend, and the callback
    // requests the repaints that make the transition visible.
    m_hover.animateTo([this] { update(); }, isHovered() ? 1 : 0, kHover);
}

void AiQualityComposerAnchor::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = m_hover.value();
    // Insetting by half a pixel centres the 1 px outline on pixel rows, so it stays crisp and none
    // of it falls outside the widget.
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(ui::blend(kPillOutlineIdle, kPillOutlineHover, t), 1));
    p.setBrush(ui::blend(kPillFillIdle, kPillFillHover, t));
    p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    const QFont f = ui::font(kQualityPillLabel);
    const qreal textWidth = QFontMetricsF(f).horizontalAdvance(m_label);
    p.setFont(f);
    p.setPen(ui::color::TextBody.color());
    p.drawText(QRectF(kQualityPillPadH, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, m_label);
    ui::IconGlyph::of(ai_icon::Chevron, kPillChevron, ui::color::TextBody)
        .paint(p, QRectF(kQualityPillPadH + textWidth + kPillGap, height() / 2.0 - kPillChevron / 2, kPillChevron, kPillChevron));
}

// ---- selector ----

AiQualitySelector::AiQualitySelector(AiChatController *controller, AiQualitySelectorVariant variant, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_variant(variant)
{
    setObjectName(QStringLiteral("AiQualitySelector"));
    auto *box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    if (variant == AiQualitySelectorVariant::composer) {
        m_anchor = new AiQualityComposerAnchor(this);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    } else {
        m_anchor = new AiQualityAppBarAnchor(this);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    box->addWidget(m_anchor);
    // The press handler cannot wait, so the coroutine is started and left to finish by itself;
    // open() therefore has to cope with this selector disappearing meanwhile.
    m_anchor->onPressed = [this] { fireAndForget(open(), "quality menu"); };
    if (m_controller)
        connect(m_controller, &AiChatController::changed, this, &AiQualitySelector::refresh);
    // The signal reports only later changes, so the first label has to be fetched here, after the
    // anchor exists.
    refresh();
}

QString AiQualitySelector::label() const
{
    return m_controller ? m_controller->activeQuality().label : QString();
}

// The casts find which anchor this variant built. Comparing texts first means that a controller
// change unrelated to quality triggers no new layout or repaint.
void AiQualitySelector::refresh()
{
    const QString text = label();
    if (auto *bar = qobject_cast<AiQualityAppBarAnchor *>(m_anchor); bar && bar->label() != text)
        bar->setLabel(text);
    else if (auto *pill = qobject_cast<AiQualityComposerAnchor *>(m_anchor); pill && pill->label() != text)
        pill->setLabel(text);
}

// Everything needed after the wait is held in locals: the menu can stay open for long, and the
// selector or the controller may be destroyed before it closes. Members must not be touched after
// the first co_await unless self has been checked.
QCoro::Task<> AiQualitySelector::open()
{
    if (!m_controller)
        co_return;
    const QList<AiQualityLevel> levels = m_controller->qualityLevels();
    if (levels.isEmpty())
        co_return;
    // The level in force when the menu opens. It decides which row is checked and is also what the
    // choice is compared with afterwards.
    const QString noted = m_controller->activeQuality().id;
    const bool composer = m_variant == AiQualitySelectorVariant::composer;
    const QPointer<AiQualitySelector> self(this);
    const QPointer<AiChatController> controller = m_controller;
    // Captures by value, so the builder depends on neither this selector nor the coroutine's
    // locals.
    const AiDropdown::Builder builder = [levels, noted](AiDropdownMenu &menu) {
        // The tap handlers outlive this call, so they hold a guarded pointer, and a tap after the
        // menu is gone does nothing.
        QPointer<AiDropdownMenu> handle(&menu);
        for (const AiQualityLevel &level : levels) {
            const bool active = level.id == noted;
            const QString id = level.id;
            menu.addItem({.label = level.label,
                          .subtitle = level.description,
                          .leading = new AiQualityCheckSlot(active),
                          .selected = active,
                          .enabled = true,
                          .onTap = [handle, id] {
                              if (handle)
                                  handle->pop(id);
                          }});
        }
    };
    const AiDropdownOptions options{.anchorAlignment = composer ? AiDropdownAlignment::centerRight : AiDropdownAlignment::centerLeft};
    const std::optional<QString> chosen = co_await AiDropdown::showFor<QString>(
        m_anchor, builder, composer ? AiDropdownSide::above : AiDropdownSide::below, options);
    // Null guards must come before the uses below: self is needed for the layout lookup and
    // controller for the switch.
    if (!chosen || !self || !controller || *chosen == noted)
        co_return;
    // The haptic tick is for the compact layout only and comes before the switch, so it does not
    // wait for setQuality() to finish.
    if (!isWide(AiLayoutScope::of(self)))
        system::Haptics::current().selectionClick();
    co_await controller->setQuality(*chosen);
}

} // namespace kelvra

#include "moc_ai_quality_selector.cpp"
