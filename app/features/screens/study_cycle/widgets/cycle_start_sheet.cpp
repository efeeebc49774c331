/*
 * Offers the ways to start a study cycle and hands the chosen one back to a coroutine. show reads
 * the window's width and the AI access once and passes them to build through the presenter's
 * builder. Each card closes the sheet with its choice as an int, which comes back as a QVariant,
 * and startChoiceOf turns it into a choice or into nothing. The int is therefore the contract
 * between the cards and show, and the card table relies on the same numbering.
 */
#include "features/screens/study_cycle/widgets/cycle_start_sheet.h"

#include "core/user/guardian/ai_access.h"
#include "core/utils/responsive.h"
#include "core/widgets/planning/planning_presenter.h"
#include "core/widgets/planning/planning_sheet_frame.h"
#include "core/widgets/planning/planning_style.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"
#include "features/screens/study_cycle/widgets/home/cycle_section_title.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/pressable.h"
#include "platform/ui/text_block.h"
#include "platform/ui/text_block_view.h"

#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

constexpr char32_t kStartGlyphLibrary = 0xE54E; // library-big
constexpr char32_t kStartGlyphBlank = 0xE172;   // square-pen
constexpr char32_t kStartGlyphAi = 0xE412;      // sparkles, as the AI plan review
constexpr char32_t kStartGlyphImport = 0xE0C5;  // file-input
constexpr char32_t kStartGlyphChevron = 0xE06F;

constexpr qreal kStartCardRadius = ui::radius::Px16;
constexpr qreal kStartIconBox = 40;
constexpr qreal kStartIcon = 20;
constexpr qreal kStartChevron = 18;
constexpr qreal kStartFill = 0.12;          // the library card's accent fill
constexpr qreal kStartEmphasisBorder = 0.50;
constexpr qreal kStartAiBorder = 0.45;
constexpr qreal kStartIconTint = 0.18;
constexpr qreal kStartTextLineHeight = 1.4;
constexpr int kStartCardGap = 8;
constexpr int kStartIntroGap = 16;

enum class StartLook { emphasised, neutral, accent };

struct StartCardSpec {
    CycleStartChoice choice;
    const char *title;
    const char *text;
    char32_t icon;
    StartLook look;
};

// The choice's number is used as the index, so the rows must stand in the enum's order and a new
// choice needs a row at its own place. The table is static, so the returned reference stays valid.
const StartCardSpec &startSpecOf(CycleStartChoice choice)
{
    static const StartCardSpec specs[] = {
        {CycleStartChoice::library, "Escolher na biblioteca", "Ciclos prontos para ENEM, olimpíadas e mais, ajustados ao seu nível",
         kStartGlyphLibrary, StartLook::emphasised},
        {CycleStartChoice::blank, "Começar do zero", "Monto minhas matérias e conteúdos na mão", kStartGlyphBlank, StartLook::neutral},
        {CycleStartChoice::ai, "Montar com a Kelvra AI",
         "Diga seu objetivo e quanto tempo tem; você revisa a proposta antes de aplicar", kStartGlyphAi, StartLook::accent},
        {CycleStartChoice::import, "Importar arquivo .kvx", "Traz a estrutura de um ciclo exportado por você ou por outro aluno",
         kStartGlyphImport, StartLook::neutral},
    };
    return specs[int(choice)];
}

//   ╭──────────────────────────────────────────╮
//   │ [icon]  title (15 bold / 14 semibold)  › │   inner margin 16 (emphasised) or 14
//   │         text (11.5, muted)               │
//   ╰──────────────────────────────────────────╯
class CycleStartCard : public ui::Pressable {
public:
    // The sizes go through Responsive once, here, so a card keeps the scale it was built with. The
    // texts contain accented letters, hence fromUtf8 for the plain char literals.
    CycleStartCard(const Responsive &r, const StartCardSpec &spec)
        : m_spec(spec), m_padding(r.space(spec.look == StartLook::emphasised ? 16 : 14)), m_iconBox(r.icon(kStartIconBox)),
          m_icon(r.icon(kStartIcon)), m_chevron(r.icon(kStartChevron)), m_gap(r.space(ui::space::Gap)),
          m_title(QString::fromUtf8(spec.title),
                  cyclehome::textStyle(r, spec.look == StartLook::emphasised ? 15 : 14,
                                       spec.look == StartLook::emphasised ? ui::FontWeight::Bold : ui::FontWeight::SemiBold)),
          m_text(QString::fromUtf8(spec.text), cyclehome::textStyle(r, 11.5))
    {
        ui::setAccessibleRole(this, QAccessible::Button);
        setAccessibleName(QString::fromUtf8(spec.title));
        setAccessibleDescription(QString::fromUtf8(spec.text));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        // Not Fixed: a fixed policy takes the height at the size hint's width as the
        // minimum, taller than the card needs at a wider width.
        setSizePolicy(policy);
        // The text block was created with the plain style, so the taller line height has to be set
        // before anything measures it.
        ui::TextStyle textStyle = cyclehome::textStyle(r, 11.5);
        textStyle.lineHeight = kStartTextLineHeight;
        m_text.setStyle(textStyle);
    }

    [[nodiscard]] CycleStartChoice choice() const { return m_spec.choice; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        // The text gets what is left of the width after both paddings, the icon box, the chevron
        // and two gaps. With a padding of 16, a box of 40 and a chevron of 18, a width of 360
        // leaves 270 less the two gaps. The floor of 1 keeps a very narrow card from asking for a
        // layout at a negative width.
        const qreal textWidth = std::max<qreal>(1, width - 2 * m_padding - m_iconBox - m_chevron - 2 * m_gap);
        const qreal texts = m_title.layout(textWidth) + ui::space::GapText + m_text.layout(textWidth);
        // The icon box sets the height when the texts are shorter than it. Rounding up keeps the
        // last line from being cut by a fraction.
        return int(std::ceil(std::max(texts, m_iconBox) + 2 * m_padding));
    }
    // 360 is only a starting width; the real height comes from heightForWidth once the column has
    // given the card its width.
    [[nodiscard]] QSize sizeHint() const override { return {360, heightForWidth(360)}; }
    // With no minimum the card can get narrower than its hint, and its text then wraps onto more
    // lines.
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor accent = planning::DefaultAccent.color();
        // The half-pixel inset keeps a thin outline inside the widget, where an outline on the
        // edge itself would lose its outer half.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QColor border = planning::ControlOutline.color();
        QColor fill = Qt::transparent;
        // Only the emphasised card is filled. The accent card differs from a neutral one in its
        // border, icon and chevron colours.
        switch (m_spec.look) {
        case StartLook::emphasised:
            fill = planning::withShare(accent, kStartFill);
            border = planning::withShare(accent, kStartEmphasisBorder);
            break;
        case StartLook::accent:
            border = planning::withShare(accent, kStartAiBorder);
            break;
        case StartLook::neutral: break;
        }
        p.setPen(QPen(border, ui::space::Hairline));
        p.setBrush(fill);
        p.drawRoundedRect(box, kStartCardRadius, kStartCardRadius);
        // The touch ripple, settled: a light veil while hovered or pressed.
        if (isHovered() || isPressed()) {
            p.setPen(Qt::NoPen);
            // Pressed wins when the card is both hovered and pressed, and doubles the veil from
            // 0.04 to 0.08.
            p.setBrush(planning::withShare(ui::color::TextPrimary.color(), isPressed() ? 0.08 : 0.04));
            p.drawRoundedRect(box, kStartCardRadius, kStartCardRadius);
        }
        // Must match the width used in heightForWidth. The texts are laid out again because the
        // last measuring may have been for another width, such as the 360 of sizeHint, and
        // painting uses the lines of the latest layout.
        const qreal textWidth = width() - 2 * m_padding - m_iconBox - m_chevron - 2 * m_gap;
        const qreal textsHeight = m_title.layout(textWidth) + ui::space::GapText + m_text.layout(textWidth);
        const QRectF iconRect(m_padding, (height() - m_iconBox) / 2, m_iconBox, m_iconBox);
        p.setPen(Qt::NoPen);
        p.setBrush(m_spec.look == StartLook::neutral ? planning::ControlFill.color() : planning::withShare(accent, kStartIconTint));
        p.drawRoundedRect(iconRect, ui::radius::Card, ui::radius::Card);
        const QColor iconInk = m_spec.look == StartLook::neutral ? planning::SecondaryText.color() : QColor(cyclehome::Lilac);
        ui::IconGlyph{m_spec.icon, m_icon, iconInk}.paint(
            p, QRectF(iconRect.center().x() - m_icon / 2, iconRect.center().y() - m_icon / 2, m_icon, m_icon));
        const qreal textLeft = iconRect.right() + m_gap;
        // The two texts are centred as one block, so a single line sits level with the icon and
        // longer texts grow evenly up and down.
        const qreal top = (height() - textsHeight) / 2;
        m_title.paint(p, QPointF(textLeft, top), ui::color::TextPrimary.color());
        m_text.paint(p, QPointF(textLeft, top + m_title.height() + ui::space::GapText), planning::MutedText.color());
        const QColor chevronInk = m_spec.look == StartLook::neutral ? planning::MutedText.color() : QColor(cyclehome::Lilac);
        ui::IconGlyph{kStartGlyphChevron, m_chevron, chevronInk}.paint(
            p, QRectF(width() - m_padding - m_chevron, (height() - m_chevron) / 2, m_chevron, m_chevron));
    }

private:
    // A copy of the table row; its texts still point at string literals, which live as long as the
    // program.
    StartCardSpec m_spec;
    qreal m_padding;
    qreal m_iconBox;
    qreal m_icon;
    qreal m_chevron;
    qreal m_gap;
    // Mutable because the const heightForWidth has to lay the texts out to learn their height.
    mutable ui::TextBlock m_title;
    mutable ui::TextBlock m_text;
};

// Gives nothing for any answer that is not one of the cards' ints, such as the empty value of a
// sheet closed without a choice.
std::optional<CycleStartChoice> startChoiceOf(const QVariant &value)
{
    // Checked before the conversion, because toInt turns an empty QVariant into 0, and that is the
    // library card's place in the table.
    if (value.typeId() != QMetaType::Int)
        return std::nullopt;
    const int i = value.toInt();
    // Keeps a number outside the enum from being cast to a choice. This assumes that library is
    // the first value and import the last, so a choice added after import needs a new upper bound.
    if (i < int(CycleStartChoice::library) || i > int(CycleStartChoice::import))
        return std::nullopt;
    return CycleStartChoice(i);
}

} // namespace

// The order here is the order on the sheet. Without AI access the list has three entries, and
// import moves up behind blank.
QList<CycleStartChoice> CycleStartSheet::choices(bool aiAllowed)
{
    QList<CycleStartChoice> out{CycleStartChoice::library, CycleStartChoice::blank};
    if (aiAllowed)
        out << CycleStartChoice::ai;
    out << CycleStartChoice::import;
    return out;
}

QWidget *CycleStartSheet::build(bool aiAllowed, int windowWidth)
{
    const Responsive r = Responsive::forWidth(windowWidth);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    // The layout's own spacing is off, so each gap below is exactly the one added by hand.
    column->setSpacing(0);
    column->addWidget(cycleText(r, QStringLiteral("Como você quer montar?"), 19, ui::FontWeight::Bold, cyclehome::White, 0));
    column->addSpacing(int(r.space(ui::space::GapSmall)));
    ui::TextStyle introStyle = cyclehome::textStyle(r, 12.5);
    introStyle.lineHeight = kStartTextLineHeight;
    column->addWidget(new ui::TextBlockView(QStringLiteral("Pela biblioteca o ciclo já nasce montado e você só diz onde tem mais "
                                                           "dificuldade. Do zero você escolhe cada matéria."),
                                            introStyle, planning::MutedText.color()));
    column->addSpacing(int(r.space(kStartIntroGap)));
    bool first = true;
    for (CycleStartChoice choice : choices(aiAllowed)) {
        // A gap goes before each card but the first, so four cards get three gaps and none trails
        // at the end.
        if (!first)
            column->addSpacing(int(r.space(kStartCardGap)));
        first = false;
        auto *card = new CycleStartCard(r, startSpecOf(choice));
        // The choice travels as an int because that is the one type startChoiceOf accepts.
        // Capturing the card is sound, since the callback is stored in the card itself and can't
        // outlive it.
        card->onPressed = [card, choice] { closePlanningSheet(card, int(choice)); };
        column->addWidget(card);
    }
    PlanningFrameStyle style;
    // A window exactly kHandleBelow wide gets no grab bar; the bar belongs to narrower ones.
    style.grabBar = windowWidth < kHandleBelow;
    style.padding = ui::space::Px20;
    auto *frame = new PlanningSheetFrame(nullptr, body, nullptr, style);
    // The cards wrap their texts: a bar taking its width at an exact fit would make them
    // one line taller than the room measured for them. Short windows still scroll (wheel).
    frame->scrollArea()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frame->setObjectName(QStringLiteral("CycleStartSheet"));
    frame->setAccessibleName(QStringLiteral("Como você quer montar?"));
    // Repeats the grab bar's state as a dynamic property, so it can be read from the widget
    // without access to the style.
    frame->setProperty("dragHandle", style.grabBar);
    return frame;
}

QCoro::Task<std::optional<CycleStartChoice>> CycleStartSheet::show(QWidget *context)
{
    // Without a context there is no window to measure or to present on, so the result is the same
    // as for no choice.
    if (!context)
        co_return std::nullopt;
    const int windowWidth = context->window() ? context->window()->width() : context->width();
    // Read once, as the sheet is built: a change of access while it is open changes nothing.
    const bool aiAllowed = AiAccess::allowed();
    // Both values are captured by copy, since the builder is moved into the presenter. Its bool
    // argument is ignored: build decides on the grab bar from the window's width.
    std::function<QWidget *(bool)> builder = [aiAllowed, windowWidth](bool) { return build(aiAllowed, windowWidth); };
    PlanningPresentation presentation;
    presentation.label = QStringLiteral("Como você quer montar?");
    presentation.framedDialog = false;
    presentation.dialogMaxWidth = kDialogMaxWidth;
    // The coroutine is suspended here while the sheet is open. Nothing after this line touches
    // context, so keep it that way: the widget could be gone by the time the answer arrives.
    const QVariant answer = co_await presentPlanningSheet(context, std::move(builder), std::move(presentation));
    co_return startChoiceOf(answer);
}

} // namespace kelvra
