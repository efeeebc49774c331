/*
 * Shows a proposed study plan as cards the user can switch on and off, then applies the part left
 * on. show() puts the widget in a desktop dialog or a bottom sheet; both are built from the same
 * rationale, preview and structure parts. A tap runs toggle(), which changes m_declined, the
 * card's look and, through refresh(), the count and the apply button. apply() locks the controls
 * with m_busy, sends accepted() to the applier and lets outcomeOf() decide between closing with a
 * value and staying open with an error. The cards measure and paint through planFlow() and
 * planPaintPieces().
 */
#include "features/screens/study_cycle/widgets/study_cycle_plan_sheet.h"

#include "core/utils/responsive.h"
#include "core/widgets/app_message.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/planning/planning_main_button.h"
#include "core/widgets/planning/planning_presenter.h"
#include "core/widgets/planning/planning_style.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/widgets/cycle_sheet_scroll.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"
#include "features/screens/study_cycle/widgets/home/cycle_section_title.h"
#include "platform/async/async.h"
#include "platform/system/haptics.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/animation.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/pressable.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/text_block.h"
#include "platform/ui/text_block_view.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

constexpr char32_t kPlanGlyphAi = 0xE412;         // sparkles
constexpr char32_t kPlanGlyphAccepted = 0xE226;   // circle-check
constexpr char32_t kPlanGlyphDeclined = 0xE076;   // circle
constexpr char32_t kPlanGlyphArrow = 0xE049;      // arrow-right
constexpr char32_t kPlanGlyphWarning = 0xE193;    // triangle-alert

// Passed to the sheet route as initial, minimum and maximum extent; the initial one has to lie
// between the other two.
constexpr qreal kPlanSheetInitial = 0.75;
constexpr qreal kPlanSheetMin = 0.50;
constexpr qreal kPlanSheetMax = 0.95;
constexpr qreal kPlanDeclinedOpacity = 0.45;
constexpr qreal kPlanAcceptedBorder = 0.40;
constexpr qreal kPlanDeclinedBorder = 0.15;
constexpr qreal kPlanChipTint = 0.12;
constexpr qreal kPlanIconTint = 0.16;
constexpr qreal kPlanRationaleLineHeight = 1.45;
constexpr qreal kPlanWhyLineHeight = 1.4;
constexpr qreal kPlanCardIcon = 20;
constexpr qreal kPlanHeaderBox = 40;
constexpr qreal kPlanHeaderIcon = 20;
constexpr qreal kPlanArrowIcon = 12;
constexpr int kPlanHandleWidth = 40;
constexpr int kPlanHandleHeight = 4;
constexpr int kPlanHandleTop = 10;
constexpr int kPlanPreviewRow = 32;
constexpr auto kPlanToggleFade = ui::duration::Fade;

const QColor planGreen()
{
    return QColor(cyclehome::Green);
}

QString planNothingApplied()
{
    return QStringLiteral("Nenhum ajuste foi aplicado.");
}

QString planApplyFailed()
{
    return QStringLiteral("Não foi possível aplicar a proposta.");
}

// Names at most two skipped items: A, B and C give " Não entrou: A, B." The leading space lets
// callers append it straight after a sentence, and an empty list adds nothing.
QString planSkippedTail(const QStringList &skipped)
{
    if (skipped.isEmpty())
        return {};
    return QStringLiteral(" Não entrou: ") + skipped.mid(0, 2).join(QStringLiteral(", ")) + QLatin1Char('.');
}

// One piece of a line that wraps between pieces: a text (optionally struck through), a
// chip or an icon.
struct PlanPiece {
    // The cards fill this struct by position, so the order of the fields must stay: a field put in
    // between would shift the values after it.
    enum class Kind { text, chip, icon };
    Kind kind = Kind::text;
    QString text{};
    QFont font{};
    QColor color{};
    bool strike = false;
    // Fill belongs to chips, glyph and iconSize to icons. A text piece leaves all three at their
    // defaults.
    QColor fill{};
    char32_t glyph = 0;
    qreal iconSize = 0;
};

struct PlacedPlanPiece {
    PlanPiece piece;
    QRectF rect;
};

constexpr qreal kPlanChipPadH = 8;
constexpr qreal kPlanChipPadV = 3;

// planFlow() places by this size and planPaintPieces() draws into it, so the chip padding added
// here must match the padding taken off when the text is elided.
QSizeF planPieceSize(const PlanPiece &piece)
{
    if (piece.kind == PlanPiece::Kind::icon)
        return {piece.iconSize, piece.iconSize};
    const QFontMetricsF fm(piece.font);
    const QSizeF text(fm.horizontalAdvance(piece.text), fm.height());
    if (piece.kind == PlanPiece::Kind::chip)
        return {text.width() + 2 * kPlanChipPadH, text.height() + 2 * kPlanChipPadV};
    return text;
}

// Places pieces left to right from y, starting a new line when one does not fit; each
// line's pieces are centred on the line. Returns the height used.
qreal planFlow(const QList<PlanPiece> &pieces, qreal width, qreal hgap, qreal vgap, QList<PlacedPlanPiece> *out)
{
    // A line is collected first and placed only in flush(), because centring needs the height of
    // its tallest piece. With a null out only the height comes back, which is how the cards
    // measure without painting.
    qreal y = 0;
    qreal x = 0;
    qreal lineHeight = 0;
    QList<PlacedPlanPiece> line;
    auto flush = [&] {
        for (PlacedPlanPiece &placed : line) {
            placed.rect.moveTop(y + (lineHeight - placed.rect.height()) / 2);
            if (out)
                out->append(placed);
        }
        line.clear();
    };
    for (const PlanPiece &piece : pieces) {
        QSizeF size = planPieceSize(piece);
        // A piece wider than the whole line is cut to it and elided when painted, so it cannot run
        // past the card.
        size.setWidth(std::min(size.width(), width));
        // x already includes the gap after the previous piece. With width 100, gap 8 and pieces of
        // 40, 40 and 30, the second ends at 88 and stays; the third would end at 126 and wraps.
        // The empty line test keeps a piece from wrapping when it already stands first.
        if (!line.isEmpty() && x + size.width() > width) {
            flush();
            y += lineHeight + vgap;
            x = 0;
            lineHeight = 0;
        }
        line.append({piece, QRectF(QPointF(x, 0), size)});
        x += size.width() + hgap;
        lineHeight = std::max(lineHeight, size.height());
    }
    // The last line has no successor to trigger its flush.
    flush();
    // y is the top of the last line, so that line's height is added. Two lines of 20 with a gap of
    // 4 give 24 + 20 = 44.
    return pieces.isEmpty() ? 0 : y + lineHeight;
}

void planPaintPieces(QPainter &p, const QList<PlacedPlanPiece> &placed, QPointF origin)
{
    // The rectangles are relative to 0, 0 and are moved to origin, so a flow result can be drawn
    // anywhere in a card.
    for (const PlacedPlanPiece &item : placed) {
        const QRectF r = item.rect.translated(origin);
        const PlanPiece &piece = item.piece;
        switch (piece.kind) {
        case PlanPiece::Kind::icon: ui::IconGlyph{piece.glyph, piece.iconSize, piece.color}.paint(p, r); break;
        case PlanPiece::Kind::chip: {
            p.setPen(Qt::NoPen);
            p.setBrush(piece.fill);
            p.drawRoundedRect(r, ui::radius::Control, ui::radius::Control);
            p.setFont(piece.font);
            p.setPen(piece.color);
            // The text gets the chip's width less the padding on both sides, which is its full
            // width unless planFlow() narrowed the chip.
            p.drawText(r, Qt::AlignCenter, QFontMetricsF(piece.font).elidedText(piece.text, Qt::ElideRight, r.width() - 2 * kPlanChipPadH));
            break;
        }
        case PlanPiece::Kind::text: {
            QFont font = piece.font;
            font.setStrikeOut(piece.strike);
            p.setFont(font);
            p.setPen(piece.color);
            p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, QFontMetricsF(font).elidedText(piece.text, Qt::ElideRight, r.width()));
            break;
        }
        }
    }
}

//   ╭──────────────────────────────────────────────╮
//   │ (✓)  content of the card                     │   accepted: accent border at 40 %
//   │      …                                       │   declined: 45 % opacity, grey border
//   ╰──────────────────────────────────────────────╯
class PlanReviewCard : public ui::Pressable {
public:
    // The scaled sizes are worked out once here; heightForWidth(), contentWidth() and paintEvent()
    // all use them, so measuring and painting agree.
    PlanReviewCard(const Responsive &r, QString key)
        : m_key(std::move(key)), m_padding(r.space(ui::space::PaddingCard)), m_icon(r.icon(kPlanCardIcon)), m_gap(r.space(ui::space::Gap))
    {
        // toggle() finds the card by this property.
        setProperty("key", m_key);
        ui::setAccessibleRole(this, QAccessible::CheckBox);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        // Not Fixed: a fixed policy takes the height at the size hint's width as the
        // minimum, taller than the card needs at a wider width.
        setSizePolicy(policy);
        // Cards start accepted, in step with a sheet that starts with nothing declined; no fade,
        // since nothing has been shown yet.
        setAccepted(true, ui::Animated::No);
    }

    // Updates the accessible state and the look together. The colours switch at once and only the
    // opacity fades; the callback repaints the card as the value moves.
    void setAccepted(bool accepted, ui::Animated animated)
    {
        m_accepted = accepted;
        ui::setAccessibleChecked(this, accepted);
        m_opacity.animateTo([this] { update(); }, accepted ? 1.0 : kPlanDeclinedOpacity,
                            animated == ui::Animated::Yes ? kPlanToggleFade : std::chrono::milliseconds(0),
                            {.easing = QEasingCurve::Linear});
        update();
    }
    // Changes the flag and the cursor only. The tap itself is refused by toggle(), which checks
    // m_busy.
    void setLocked(bool locked)
    {
        m_locked = locked;
        setCursor(locked ? Qt::ArrowCursor : Qt::PointingHandCursor);
    }
    [[nodiscard]] bool locked() const { return m_locked; }
    [[nodiscard]] qreal shownOpacity() const { return m_opacity.value(); }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        // The icon and the content stand side by side, so the taller one counts, with padding
        // above and below. Content 60 high with an icon of 20 and padding 16 gives 92.
        return int(std::ceil(std::max(m_icon, contentHeight(contentWidth(width))) + 2 * m_padding));
    }
    [[nodiscard]] QSize sizeHint() const override { return {360, heightForWidth(360)}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    // What is left beside the icon: at 360 wide with padding 16, icon 20 and gap 12 it is 296. At
    // least 1, so a very narrow card does not lay out text in a zero or negative width.
    [[nodiscard]] qreal contentWidth(int width) const { return std::max<qreal>(1, width - 2 * m_padding - m_icon - m_gap); }
    [[nodiscard]] virtual qreal contentHeight(qreal width) const = 0;
    virtual void paintContent(QPainter &p, const QRectF &box) const = 0;

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Set before the first stroke, so it fades the background, the border, the icon and the
        // subclass's content alike.
        p.setOpacity(m_opacity.value());
        const QColor accent = planning::DefaultAccent.color();
        // Moved in by half a pixel on each side so that a one pixel border falls inside the widget
        // and is not cut.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(m_accepted ? planning::withShare(accent, kPlanAcceptedBorder)
                                 : planning::withShare(planning::MutedText.color(), kPlanDeclinedBorder),
                      ui::space::Hairline));
        p.setBrush(QColor(cyclehome::NoteBox));
        p.drawRoundedRect(box, ui::radius::Card, ui::radius::Card);
        const QRectF iconRect(m_padding, m_padding, m_icon, m_icon);
        ui::IconGlyph{m_accepted ? kPlanGlyphAccepted : kPlanGlyphDeclined, m_icon,
                      m_accepted ? QColor(cyclehome::Lilac) : planning::MutedText.color()}
            .paint(p, iconRect);
        const qreal left = iconRect.right() + m_gap;
        // The box has the width heightForWidth() measured with, so lines break at the same places
        // in both.
        paintContent(p, QRectF(left, m_padding, contentWidth(width()), height() - 2 * m_padding));
    }

private:
    QString m_key;
    qreal m_padding;
    qreal m_icon;
    qreal m_gap;
    bool m_accepted = true;
    bool m_locked = false;
    ui::ValueAnimation m_opacity{1};
};

//   Física  [peso 8]
//   [Cinemática] [Óptica] [Ondas]      dimmed chips, wrapping
class PlanSubjectCard : public PlanReviewCard {
public:
    // The pieces are prepared once; only their places are worked out again for each width.
    PlanSubjectCard(const Responsive &r, QString key, const StudyCyclePlanSubject &subject) : PlanReviewCard(r, std::move(key))
    {
        const QColor accent = planning::DefaultAccent.color();
        const QFont chipFont = cyclehome::font(r, 11, ui::FontWeight::SemiBold);
        m_head << PlanPiece{PlanPiece::Kind::text, subject.name, cyclehome::font(r, 14, ui::FontWeight::SemiBold), ui::color::TextPrimary.color()};
        m_head << PlanPiece{PlanPiece::Kind::chip, QStringLiteral("peso ") + QString::number(subject.weight), chipFont, QColor(cyclehome::Lilac),
                            false, planning::withShare(accent, kPlanChipTint)};
        QStringList names;
        for (const StudyCyclePlanTopic &t : subject.topics) {
            m_topics << PlanPiece{PlanPiece::Kind::chip, t.name, chipFont, planning::SecondaryText.color(), false,
                                  planning::withShare(planning::SecondaryText.color(), kPlanChipTint)};
            names << t.name;
        }
        setAccessibleName(subject.name);
        // A screen reader gets what the chips show: the weight, then the topic names after a
        // semicolon, as in "peso 8; Cinemática, Óptica".
        setAccessibleDescription(QStringLiteral("peso ") + QString::number(subject.weight)
                                 + (names.isEmpty() ? QString() : QStringLiteral("; ") + names.join(QStringLiteral(", "))));
    }

protected:
    [[nodiscard]] qreal contentHeight(qreal width) const override
    {
        const qreal head = planFlow(m_head, width, ui::space::GapSmall, ui::space::GapTight, nullptr);
        const qreal topics = planFlow(m_topics, width, ui::space::GapTight + 2, ui::space::GapTight + 2, nullptr);
        // The gap belongs to the topics, so a subject without them is only as high as its head.
        return head + (m_topics.isEmpty() ? 0 : ui::space::GapSmall + topics);
    }
    void paintContent(QPainter &p, const QRectF &box) const override
    {
        QList<PlacedPlanPiece> head, topics;
        const qreal h = planFlow(m_head, box.width(), ui::space::GapSmall, ui::space::GapTight, &head);
        planFlow(m_topics, box.width(), ui::space::GapTight + 2, ui::space::GapTight + 2, &topics);
        planPaintPieces(p, head, box.topLeft());
        // Uses the same gaps as contentHeight(); a change in one has to be made in the other or
        // the chips leave the card.
        planPaintPieces(p, topics, box.topLeft() + QPointF(0, h + ui::space::GapSmall));
    }

private:
    QList<PlanPiece> m_head;
    QList<PlanPiece> m_topics;
};

//   ENEM › Física › Cinemática                 semibold
//   Peso  6̶  →  8                              muted label, struck from, accent to
//   Porque caiu muito nas últimas provas.      muted, when there is a reason
class PlanChangeCard : public PlanReviewCard {
public:
    // A change without an old value shows only the label and the new value, with no arrow; one
    // without a reason leaves m_why empty and takes no space for it.
    PlanChangeCard(const Responsive &r, QString key, const StudyCyclePlanChange &change)
        : PlanReviewCard(r, std::move(key)), m_path(change.path(), cyclehome::textStyle(r, 13.5, ui::FontWeight::SemiBold))
    {
        const QFont small = cyclehome::font(r, 12.5);
        m_line << PlanPiece{PlanPiece::Kind::text, change.fieldLabel(), small, planning::MutedText.color()};
        if (change.from) {
            m_line << PlanPiece{PlanPiece::Kind::text, *change.from, small, planning::SecondaryText.color(), true};
            m_line << PlanPiece{PlanPiece::Kind::icon, QString(), QFont(), planning::MutedText.color(), false, QColor(), kPlanGlyphArrow,
                                r.icon(kPlanArrowIcon)};
        }
        m_line << PlanPiece{PlanPiece::Kind::text, change.to, cyclehome::font(r, 12.5, ui::FontWeight::SemiBold), QColor(cyclehome::Lilac)};
        if (change.why) {
            ui::TextStyle style = cyclehome::textStyle(r, 12);
            style.lineHeight = kPlanWhyLineHeight;
            m_why.emplace(*change.why, style);
        }
        setAccessibleName(change.path());
        // Spoken form of the card: "Peso: 6 → 8; Porque …", with absent parts left out.
        QString about = change.fieldLabel() + QStringLiteral(": ") + (change.from ? *change.from + QStringLiteral(" → ") : QString()) + change.to;
        if (change.why)
            about += QStringLiteral("; ") + *change.why;
        setAccessibleDescription(about);
    }

protected:
    [[nodiscard]] qreal contentHeight(qreal width) const override
    {
        // layout() returns the height for the width given, so the sum is path, gap, line and, with
        // a reason, another gap and its text.
        qreal h = m_path.layout(width) + ui::space::GapTight + planFlow(m_line, width, ui::space::GapSmall, ui::space::GapTight, nullptr);
        if (m_why)
            h += ui::space::GapTight + m_why->layout(width);
        return h;
    }
    void paintContent(QPainter &p, const QRectF &box) const override
    {
        qreal y = box.top();
        // Laid out again here, as the last measuring may have been for another width.
        m_path.layout(box.width());
        m_path.paint(p, QPointF(box.left(), y), ui::color::TextPrimary.color());
        y += m_path.height() + ui::space::GapTight;
        QList<PlacedPlanPiece> line;
        y += planFlow(m_line, box.width(), ui::space::GapSmall, ui::space::GapTight, &line);
        // y already lies below the line, so its height is taken off again: from 30 a line of 16
        // moves y to 46 and is painted at 30.
        planPaintPieces(p, line, QPointF(box.left(), y - planFlow(m_line, box.width(), ui::space::GapSmall, ui::space::GapTight, nullptr)));
        if (m_why) {
            m_why->layout(box.width());
            m_why->paint(p, QPointF(box.left(), y + ui::space::GapTight), planning::MutedText.color());
        }
    }

private:
    // Mutable because layout() changes the block, while the measuring and painting methods are
    // const.
    mutable ui::TextBlock m_path;
    QList<PlanPiece> m_line;
    mutable std::optional<ui::TextBlock> m_why;
};

// A text on a rounded darker panel (the rationale).
class PlanNoteBox : public QWidget {
public:
    // The layout makes the box the parent of content, which is then deleted with it.
    explicit PlanNoteBox(QWidget *content)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(ui::space::PaddingCard, ui::space::PaddingCard, ui::space::PaddingCard, ui::space::PaddingCard);
        column->addWidget(content);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(cyclehome::NoteBox));
        p.drawRoundedRect(QRectF(rect()), ui::radius::Card, ui::radius::Card);
    }
};

//   Cinemática ……………………………………   60 → 45 min
class PlanPreviewRow : public QWidget {
public:
    PlanPreviewRow(const Responsive &r, const StudyCyclePlanPreviewItem &item)
        : m_label(StudyCyclePlanSheet::previewLabel(item.path), cyclehome::textStyle(r, 12.5)),
          m_figure(StudyCyclePlanSheet::previewFigure(item), cyclehome::textStyle(r, 12.5, ui::FontWeight::SemiBold)),
          m_grows(item.toMinutes >= item.fromMinutes), m_height(int(std::round(r.space(kPlanPreviewRow))))
    {
        m_label.setMaxLines(1);
        // The width is practically unlimited, so the figure stays on one line and resizeEvent()
        // can give the label what is left.
        m_figure.layout(QWIDGETSIZE_MAX);
        ui::setAccessibleRole(this, QAccessible::StaticText);
        setAccessibleName(m_label.text());
        // Equal minutes count as growth: 45 → 45 is green, 60 → 45 is grey. The colour is put into
        // words because a screen reader cannot convey it otherwise.
        setAccessibleDescription(m_figure.text() + (m_grows ? QStringLiteral(", verde") : QStringLiteral(", cinza")));
        setFixedHeight(m_height);
    }

protected:
    // The label ends before the figure and the gap; at a width of 300 with a figure of 90 and a
    // gap of 12 it gets 198.
    void resizeEvent(QResizeEvent *) override { m_label.layout(std::max<qreal>(1, width() - m_figure.naturalWidth() - ui::space::Gap)); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        m_label.paint(p, QPointF(0, (height() - m_label.height()) / 2), planning::SecondaryText.color());
        m_figure.paint(p, QPointF(width() - m_figure.naturalWidth(), (height() - m_figure.height()) / 2),
                       m_grows ? planGreen() : planning::SecondaryText.color());
    }

private:
    ui::TextBlock m_label;
    ui::TextBlock m_figure;
    bool m_grows;
    int m_height;
};

// The AI icon in a tinted square.
class PlanIconBox : public QWidget {
public:
    explicit PlanIconBox(qreal box) { setFixedSize(int(std::ceil(box)), int(std::ceil(box))); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(planning::withShare(planning::DefaultAccent.color(), kPlanIconTint));
        p.drawRoundedRect(QRectF(rect()), ui::radius::Card, ui::radius::Card);
        const qreal s = kPlanHeaderIcon;
        ui::IconGlyph{kPlanGlyphAi, s, cyclehome::Lilac}.paint(p, QRectF((width() - s) / 2, (height() - s) / 2, s, s));
    }
};

QWidget *planSectionTitle(const Responsive &r, const QString &text)
{
    return cycleText(r, text, 12.5, ui::FontWeight::SemiBold, cyclehome::GreyDim, 1);
}

QString planSubtitle()
{
    return QStringLiteral("Sugestão da Kelvra AI, nada é aplicado sem você aceitar");
}

std::optional<QString> planResultOf(const QVariant &value)
{
    // Closing without a text value, or with an empty one, reads as no result.
    if (value.typeId() != QMetaType::QString || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

} // namespace

QString StudyCyclePlanSheet::titleFor(StudyCyclePlanKind kind)
{
    // There is no default branch, so compilers that warn about unhandled enum values can point to
    // a new kind; unknown leaves the switch for the general title.
    switch (kind) {
    case StudyCyclePlanKind::createGroup: return QStringLiteral("Novo ciclo");
    case StudyCyclePlanKind::addTopics: return QStringLiteral("Novos conteúdos");
    case StudyCyclePlanKind::adjustWeights: return QStringLiteral("Ajuste de pesos");
    case StudyCyclePlanKind::reorderTrail: return QStringLiteral("Nova ordem da trilha");
    case StudyCyclePlanKind::adjustAvailability: return QStringLiteral("Nova disponibilidade");
    case StudyCyclePlanKind::adjustPreferences: return QStringLiteral("Ajuste de preferências");
    case StudyCyclePlanKind::setTargetDate: return QStringLiteral("Data da prova");
    case StudyCyclePlanKind::archiveGroup: return QStringLiteral("Arquivar grupo");
    case StudyCyclePlanKind::unknown: break;
    }
    return QStringLiteral("Proposta");
}

QString StudyCyclePlanSheet::countText(int accepted)
{
    // 0 gives "Nada selecionado", 1 the singular, 3 "3 itens selecionados".
    if (accepted <= 0)
        return QStringLiteral("Nada selecionado");
    return QString::number(accepted) + (accepted == 1 ? QStringLiteral(" item selecionado") : QStringLiteral(" itens selecionados"));
}

QString StudyCyclePlanSheet::previewLabel(const QString &path)
{
    // The last separator counts: "ENEM > Física > Cinemática" gives "Cinemática". The 3 skips the
    // separator's own length, and a path without one is returned whole.
    const qsizetype at = path.lastIndexOf(QStringLiteral(" > "));
    return at < 0 ? path : path.mid(at + 3);
}

QString StudyCyclePlanSheet::previewFigure(const StudyCyclePlanPreviewItem &item)
{
    return QString::number(item.fromMinutes) + QStringLiteral(" → ") + QString::number(item.toMinutes) + QStringLiteral(" min");
}

// Three outcomes: nothing applied is an error that keeps the sheet open, partly applied closes
// with an info toast that names skipped items, and fully applied closes with a success toast.
PlanApplyOutcome StudyCyclePlanSheet::outcomeOf(const StudyCyclePlanResult &result)
{
    PlanApplyOutcome out;
    if (result.isEmpty()) {
        // Nothing was created or applied: a failure whether or not the applier said why.
        out.toast = PlanApplyOutcome::Toast::error;
        // The applier's own message wins; the general text with the skipped names is used only
        // without one.
        out.message = result.message ? *result.message : planNothingApplied() + planSkippedTail(result.skipped);
        return out;
    }
    out.closes = true;
    // A created group answers with its id, other changes with the fixed kApplied text, so a caller
    // can tell a new group from an edit.
    out.value = result.createdGroupId.value_or(QString::fromLatin1(kApplied));
    if (result.isPartial()) {
        out.toast = PlanApplyOutcome::Toast::info;
        out.message = result.summary() + planSkippedTail(result.skipped);
    } else {
        out.toast = PlanApplyOutcome::Toast::success;
        out.message = result.summary();
    }
    return out;
}

QCoro::Task<std::optional<QString>> StudyCyclePlanSheet::show(QWidget *contextWidget, StudyCycleController *controllerObject,
                                                              StudyCyclePlan plan)
{
    QPointer<QWidget> context(contextWidget);
    QPointer<StudyCycleController> controller(controllerObject);
    if (!context || !controller)
        co_return std::nullopt;
    if (planningUsesDialog(context)) {
        // Holds the guarded controller and a copy of the plan. If the controller has gone by the
        // time the builder runs, it returns null and no sheet is made.
        std::function<QWidget *()> builder = [controller, plan]() -> QWidget * {
            if (!controller)
                return nullptr;
            // Created without a parent; the dialog takes it in as its body. In this form the sheet
            // does not lay out its count and buttons, which go into the dialog's footer below.
            auto *sheet = new StudyCyclePlanSheet(controller, plan, true);
            DesktopDialogOptions options;
            options.icon = kPlanGlyphAi;
            options.accent = planning::DefaultAccent.color();
            options.title = titleFor(plan.kind);
            options.subtitle = planSubtitle();
            options.body = sheet;
            // The count, centred on the buttons' height.
            auto *leading = new QWidget;
            auto *leadingColumn = new QVBoxLayout(leading);
            leadingColumn->setContentsMargins(0, 0, 0, 0);
            leadingColumn->addStretch(1);
            leadingColumn->addWidget(sheet->countView());
            leadingColumn->addStretch(1);
            options.footerLeading = leading;
            options.actions = {sheet->cancelButton(), sheet->applyButton()};
            options.maxWidth = kDialogMaxWidth;
            // The body has a fixed height and scrolls inside each pane, so the dialog itself must
            // not scroll around it.
            options.scrollable = false;
            options.bodyPadding = QMargins();
            return new DesktopDialog(std::move(options));
        };
        const QVariant answer = co_await DesktopDialog::show(context, std::move(builder), true);
        co_return planResultOf(answer);
    }
    auto *sheet = new StudyCyclePlanSheet(controller, std::move(plan), false);
    ui::SheetOptions options;
    // Read back from the sheet, since plan has just been moved into it.
    options.barrierLabel = titleFor(sheet->plan().kind);
    options.extent = ui::SheetExtent{kPlanSheetInitial, kPlanSheetMin, kPlanSheetMax};
    ui::SheetRoute *route = ui::SheetRoute::show(context, sheet, options);
    // Taken before the first suspension: the route deletes itself once it has closed.
    QCoro::Task<QVariant> result = route->result();
    const QVariant answer = co_await std::move(result);
    co_return planResultOf(answer);
}

// m_changes is computed from m_plan, not from the parameter, which has been moved from; the class
// must therefore declare m_plan first.
StudyCyclePlanSheet::StudyCyclePlanSheet(StudyCycleController *controller, StudyCyclePlan plan, bool asDialog, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_plan(std::move(plan)), m_changes(m_plan.applicableChanges()), m_asDialog(asDialog)
{
    setObjectName(QStringLiteral("StudyCyclePlanSheet"));
    setAccessibleName(titleFor(m_plan.kind));
    // Sheet sizes are scaled for a width of 390 whatever the real one; the part builders use the
    // same figure.
    const Responsive r = Responsive::forWidth(asDialog ? kDialogMaxWidth : 390);
    m_count = static_cast<ui::TextBlockView *>(cycleText(r, QString(), 12.5, ui::FontWeight::Regular, cyclehome::GreyDim, 1));
    m_apply = new PlanningMainButton(m_plan.buttonLabel, 0, QString());
    m_apply->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_apply->onPressed = [this] { fireAndForget(apply(), "plan sheet apply"); };
    // Cancel is made for the dialog form only. Its press does nothing while the plan is being
    // applied; otherwise it closes without a value, so show() gives no result.
    if (m_asDialog) {
        m_cancel = new PlanningMainButton(QStringLiteral("Cancelar"), 0);
        m_cancel->setOutlined(true);
        m_cancel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        m_cancel->onPressed = [this] {
            if (!m_busy)
                closePlanningSheet(this);
        };
        buildDialogBody();
    } else {
        buildSheet();
    }
    // Last: the parts above have filled m_cards, and the count and the buttons get their first
    // state here.
    refresh();
}

StudyCyclePlanSheet::~StudyCyclePlanSheet()
{
    // A dialog-form sheet that never reached its dialog still owns its footer parts.
    for (QWidget *part : {static_cast<QWidget *>(m_count), static_cast<QWidget *>(m_apply), static_cast<QWidget *>(m_cancel)})
        if (part && !part->parent())
            delete part;
}

QWidget *StudyCyclePlanSheet::countView() const
{
    return m_count;
}

QString StudyCyclePlanSheet::shownCount() const
{
    return m_count->text();
}

QWidget *StudyCyclePlanSheet::rationalePart()
{
    const Responsive r = Responsive::forWidth(m_asDialog ? kDialogMaxWidth : 390);
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(r.space(ui::space::Gap)));
    ui::TextStyle style = cyclehome::textStyle(r, 13.5);
    style.lineHeight = kPlanRationaleLineHeight;
    column->addWidget(new PlanNoteBox(new ui::TextBlockView(m_plan.rationale, style, QColor(cyclehome::Grey))));
    if (m_plan.heuristic) {
        auto *note = new QWidget;
        auto *row = new QHBoxLayout(note);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(ui::space::GapSmall);
        const qreal s = r.icon(16);
        auto *icon = new ui::IconGlyphView(ui::IconGlyph{kPlanGlyphWarning, s, QColor(cyclehome::Gold)});
        icon->setFixedSize(int(std::ceil(s)), int(std::ceil(s)));
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addWidget(cycleText(r,
                                 QStringLiteral("Baseado na incidência típica da prova, não no seu desempenho: o app não mede acerto "
                                                "por conteúdo do ciclo."),
                                 12, ui::FontWeight::Regular, cyclehome::GreyDim, 0),
                       1);
        column->addWidget(note);
    }
    return box;
}

QWidget *StudyCyclePlanSheet::previewPart()
{
    // Returns null rather than an empty box, so callers must test before adding it.
    if (m_plan.preview.isEmpty())
        return nullptr;
    const Responsive r = Responsive::forWidth(m_asDialog ? kDialogMaxWidth : 390);
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(r.space(ui::space::GapSmall)));
    column->addWidget(planSectionTitle(r, QStringLiteral("O que muda na sua semana")));
    auto *rows = new QWidget;
    auto *rowColumn = new QVBoxLayout(rows);
    rowColumn->setContentsMargins(0, 0, 0, 0);
    rowColumn->setSpacing(0);
    // At most kPreviewLimit rows are built, taken from the front in the plan's order.
    for (qsizetype i = 0; i < m_plan.preview.size() && i < kPreviewLimit; ++i)
        rowColumn->addWidget(new PlanPreviewRow(r, m_plan.preview[i]));
    column->addWidget(new PlanNoteBox(rows));
    return box;
}

QWidget *StudyCyclePlanSheet::structurePart()
{
    // Meant to run once per sheet, as it appends to m_cards; a second call would register a second
    // set of cards under the same keys.
    const Responsive r = Responsive::forWidth(m_asDialog ? kDialogMaxWidth : 390);
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(r.space(ui::space::GapSmall)));
    // key is copied into the callback, since the argument is a temporary that ends with the call.
    // m_cards gets only the cards added here, which is what makes the casts in toggle() and
    // refresh() valid.
    auto addCard = [this, column](PlanReviewCard *card, const QString &key) {
        card->onPressed = [this, key] { toggle(key); };
        column->addWidget(card);
        m_cards << card;
    };
    if (m_plan.group && !m_plan.group->subjects.isEmpty()) {
        column->addWidget(planSectionTitle(r, QStringLiteral("Estrutura proposta")));
        // Keys come from the index alone, so toggle(), acceptedCount() and accepted() agree only
        // while m_plan and m_changes keep their order.
        for (qsizetype i = 0; i < m_plan.group->subjects.size(); ++i)
            addCard(new PlanSubjectCard(r, subjectKey(int(i)), m_plan.group->subjects[i]), subjectKey(int(i)));
    }
    if (!m_changes.isEmpty()) {
        if (!m_cards.isEmpty())
            column->addSpacing(ui::space::GapSmall);
        column->addWidget(planSectionTitle(r, QStringLiteral("Ajustes")));
        for (qsizetype j = 0; j < m_changes.size(); ++j)
            addCard(new PlanChangeCard(r, changeKey(int(j)), m_changes[j]), changeKey(int(j)));
    }
    return box;
}

//   ───                           handle 40 × 4, 10 from the top
//   [✦] title / subtitle          header
//   list (scrolls)                rationale, note, subjects, changes, preview
//   count              [Aplicar]  fixed footer
void StudyCyclePlanSheet::buildSheet()
{
    const Responsive r = Responsive::forWidth(390);
    auto *outer = new QVBoxLayout(this);
    const int side = int(r.space(ui::space::Px20));
    // The handle is painted, not laid out, so the top margin makes room for it: 10 above it, 4 of
    // its height, then the gap to the header.
    outer->setContentsMargins(side, kPlanHandleTop + kPlanHandleHeight + ui::space::GapLarge, side, side);
    outer->setSpacing(int(r.space(ui::space::GapLarge)));
    auto *header = new QHBoxLayout;
    header->setSpacing(ui::space::Gap);
    header->addWidget(new PlanIconBox(r.icon(kPlanHeaderBox)), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(ui::space::GapText);
    texts->addWidget(cycleText(r, titleFor(m_plan.kind), 17, ui::FontWeight::Bold, cyclehome::White, 1));
    texts->addWidget(cycleText(r, planSubtitle(), 12, ui::FontWeight::Regular, cyclehome::GreyDim, 0));
    header->addLayout(texts, 1);
    outer->addLayout(header);

    auto *list = new QWidget;
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(r.space(ui::space::GapLarge)));
    column->addWidget(rationalePart());
    column->addWidget(structurePart());
    if (QWidget *preview = previewPart())
        column->addWidget(preview);
    // Keeps the parts at the top when the list is taller than they need.
    column->addStretch(1);
    outer->addWidget(cycleSheetScrollArea(list), 1);

    auto *footer = new QHBoxLayout;
    footer->setSpacing(ui::space::Gap);
    footer->addWidget(m_count, 1, Qt::AlignVCenter);
    footer->addWidget(m_apply);
    outer->addLayout(footer);
}

//   ┌ 380 ────────────────┬ 1 px ┬ the rest ──────────────┐
//   │ rationale           │      │ Estrutura proposta     │  520 high, each pane
//   │ note                │      │ Ajustes                │  scrolling on its own
//   │ preview             │      │                        │
//   └─────────────────────┴──────┴────────────────────────┘
void StudyCyclePlanSheet::buildDialogBody()
{
    setFixedHeight(kDialogBodyHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto pane = [](QWidget *content) {
        auto *holder = new QWidget;
        auto *column = new QVBoxLayout(holder);
        column->setContentsMargins(ui::space::PaddingPanel, ui::space::GapLarge, ui::space::PaddingPanel, ui::space::GapLarge);
        column->addWidget(content);
        column->addStretch(1);
        return cycleSheetScrollArea(holder);
    };
    auto *leftParts = new QWidget;
    auto *leftColumn = new QVBoxLayout(leftParts);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(ui::space::GapLarge);
    leftColumn->addWidget(rationalePart());
    if (QWidget *preview = previewPart())
        leftColumn->addWidget(preview);
    QScrollArea *left = pane(leftParts);
    left->setFixedWidth(kDialogLeftPane);
    row->addWidget(left);
    auto *divider = new QWidget;
    divider->setFixedWidth(ui::space::Hairline);
    divider->setAutoFillBackground(true);
    QPalette dividerColors = divider->palette();
    dividerColors.setColor(QPalette::Window, DesktopDialogPalette().divider);
    divider->setPalette(dividerColors);
    row->addWidget(divider);
    row->addWidget(pane(structurePart()), 1);
}

void StudyCyclePlanSheet::paintEvent(QPaintEvent *)
{
    // The dialog form has no surface or handle of its own.
    if (m_asDialog)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    const qreal radius = ui::radius::Sheet;
    QPainterPath path;
    // Made one radius taller than the widget, so its lower corners fall below the clip and only
    // the upper two look round.
    path.addRoundedRect(box.adjusted(0, 0, 0, radius), radius, radius);
    p.setClipRect(box);
    p.fillPath(path, planning::SheetSurface.color());
    p.setPen(Qt::NoPen);
    p.setBrush(planning::ControlOutline.color());
    // Centred: a sheet 390 wide puts the handle (390 − 40) / 2 = 175 from the left, inside the top
    // margin buildSheet() keeps free.
    p.drawRoundedRect(QRectF((width() - kPlanHandleWidth) / 2.0, kPlanHandleTop, kPlanHandleWidth, kPlanHandleHeight), ui::radius::Handle,
                      ui::radius::Handle);
}

int StudyCyclePlanSheet::acceptedCount() const
{
    // Counts what accepted() would keep, walking the same keys; a change to one has to be made in
    // the other.
    int count = 0;
    if (m_plan.group)
        for (qsizetype i = 0; i < m_plan.group->subjects.size(); ++i)
            count += isAccepted(subjectKey(int(i))) ? 1 : 0;
    for (qsizetype j = 0; j < m_changes.size(); ++j)
        count += isAccepted(changeKey(int(j))) ? 1 : 0;
    return count;
}

StudyCyclePlan StudyCyclePlanSheet::accepted() const
{
    StudyCyclePlan out = m_plan;
    // A group stays in the plan even when all its subjects were declined; only its subject list is
    // refilled. With three subjects and the second declined, the first and third remain in order.
    if (out.group) {
        out.group->subjects.clear();
        for (qsizetype i = 0; i < m_plan.group->subjects.size(); ++i)
            if (isAccepted(subjectKey(int(i))))
                out.group->subjects << m_plan.group->subjects[i];
    }
    // Refilled from m_changes, so changes that applicableChanges() left out are not sent either.
    out.changes.clear();
    for (qsizetype j = 0; j < m_changes.size(); ++j)
        if (isAccepted(changeKey(int(j))))
            out.changes << m_changes[j];
    return out;
}

void StudyCyclePlanSheet::toggle(const QString &key)
{
    // While a plan is being applied the selection must match what was sent, so taps are ignored.
    if (m_busy)
        return;
    if (m_declined.contains(key))
        m_declined.remove(key);
    else
        m_declined.insert(key);
    for (QWidget *w : std::as_const(m_cards))
        if (w->property("key").toString() == key)
            static_cast<PlanReviewCard *>(w)->setAccepted(isAccepted(key), ui::Animated::Yes);
    refresh();
    system::Haptics::current().selectionClick();
}

void StudyCyclePlanSheet::refresh()
{
    // The controls follow m_busy and the selection only here, so each change of either has to be
    // followed by a call.
    const int count = acceptedCount();
    m_count->setText(countText(count));
    m_count->setAccessibleName(countText(count));
    m_apply->setBusy(m_busy);
    // With nothing accepted the button is off, and apply() repeats the test.
    m_apply->setEnabled(!m_busy && count > 0);
    if (m_cancel)
        m_cancel->setEnabled(!m_busy);
    for (QWidget *w : std::as_const(m_cards))
        static_cast<PlanReviewCard *>(w)->setLocked(m_busy);
}

QCoro::Task<> StudyCyclePlanSheet::apply()
{
    if (m_busy || acceptedCount() == 0 || !m_controller)
        co_return;
    PlanningLiveness live(this);
    // Taken before the wait, because a closing sheet cannot carry the toast; as a QPointer it
    // turns null if the window goes too.
    QPointer<QWidget> host = window();
    QPointer<StudyCycleController> controller = m_controller;
    // Set before the wait so a second press returns at the top; cleared only on the paths that
    // keep the sheet open.
    m_busy = true;
    refresh();
    system::Haptics::current().mediumImpact();
    StudyCyclePlan plan = accepted();
    std::optional<StudyCyclePlanResult> result;
    try {
        // Kept in this coroutine, so it lives until the awaited work is over.
        StudyCyclePlanApplier applier(*controller);
        result = co_await applier.apply(std::move(plan));
    } catch (...) {
        // The applier has invalidated the cycle already; the sheet only has to say so.
        result.reset();
    }
    // The sheet was destroyed during the wait, so its members are gone and nothing below may run.
    if (!live.alive())
        co_return;
    if (!result) {
        // Unlocks the sheet with the selection kept, so the user can try again.
        m_busy = false;
        refresh();
        AppMessage::error(this, planApplyFailed());
        co_return;
    }
    const PlanApplyOutcome outcome = outcomeOf(*result);
    if (!outcome.closes) {
        m_busy = false;
        refresh();
        AppMessage::error(this, outcome.message);
        co_return;
    }
    // The value becomes the answer show() returns: the new group's id or kApplied.
    closePlanningSheet(this, outcome.value);
    if (outcome.toast == PlanApplyOutcome::Toast::info)
        AppMessage::info(host, outcome.message);
    else
        AppMessage::success(host, outcome.message);
}

} // namespace kelvra

#include "moc_study_cycle_plan_sheet.cpp"
