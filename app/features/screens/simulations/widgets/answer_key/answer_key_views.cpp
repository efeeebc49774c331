/*
 * Draws and lays out the answer key of a simulation: a score card, filter chips, loading and error
 * states, and one expandable row per question. A row holds a header that paints its whole line
 * itself, and builds the detail box below it when it is first opened. A press on the header
 * reaches the row's toggle, which moves the chevron and the box and then reports the new state
 * through a callback. Chips and error buttons likewise only call back, so the owner decides what
 * changes on screen. Repeated shapes go through answer_key::paintStamp, and each stamp key has to
 * name whatever can make two pictures differ.
 */
#include "features/screens/simulations/widgets/answer_key/answer_key_views.h"

#include "core/theme/app_theme.h"
#include "core/widgets/custom_dialog_button.h"
#include "core/widgets/questions/question/question_statement.h"
#include "features/screens/simulations/theme/enem_palette.h"
#include "features/screens/simulations/widgets/answer_key/answer_key_stamps.h"
#include "features/screens/simulations/widgets/wait/waiting_results_layout.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/horizontal_scroll_row.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/motion.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kKeyScoreCircle = 52;
constexpr int kKeyChipHeight = 34;
constexpr int kKeySkeletonRowHeight = 56;
constexpr int kKeySkeletonBlock = 32;
constexpr int kKeySkeletonBar = 10;
constexpr int kKeyBadge = 32;
constexpr int kKeyAltBadge = 22;
// Even, so that half of it is a whole pixel: midY is 28, and the 32 pixel badge and 22 pixel pills
// centre on whole pixels as stamps need. The 15 pixel flag icon lands on a half pixel instead,
// which paintIcon allows for.
constexpr int kKeyHeaderHeight = 56;
constexpr int kKeyPillHeight = 22;
constexpr int kKeyStatusIcon = 18;
constexpr int kKeyChevron = 18;
constexpr int kKeyFlagIcon = 15;
constexpr int kKeyErrorIcon = 56;
// This and the next four values are opacities from 0 to 1. The first four become the alpha of a
// colour through tinted(); kKeyEliminated is the opacity of a graphics effect over a whole text.
constexpr qreal kKeyTint = 0.15;
constexpr qreal kKeyRowBorder = 0.20;
constexpr qreal kKeyChipFill = 0.12;
constexpr qreal kKeyChipBorder = 0.50;
constexpr qreal kKeyEliminated = 0.45;
constexpr qreal kKeyStatementPx = 13;
constexpr int kKeyAltImageHeight = 120;
constexpr qreal kKeyPreviewPx = 13;

// Works on its own copy of the colour and replaces the alpha instead of multiplying it, so a
// colour that was already translucent ends up at exactly the given alpha.
QColor tinted(QColor c, qreal alpha)
{
    c.setAlphaF(alpha);
    return c;
}

// The view is made without a parent; the caller has to add it to a layout, which then gives it an
// owner.
ui::TextBlockView *keyText(const QString &text, qreal px, ui::FontWeight weight, const QColor &color, int lines = 0)
{
    return new ui::TextBlockView(text, ui::TextStyle{px, weight}, color, lines);
}

// The width of a letter pill, in whole pixels so that a pill is copied onto whole pixels;
// measured once per text (a pill holds a letter, "?" or "—").
int pillWidth(const QString &text)
{
    // Shared by all headers for the life of the program. The key is the text alone, so the font
    // below must stay the same for every pill.
    static QHash<QString, int> widths;
    if (const auto it = widths.constFind(text); it != widths.constEnd())
        return *it;
    const QFontMetricsF fm(ui::font(ui::TextStyle{12, ui::FontWeight::Bold}));
    // The floor is 22 + 4 = 26 pixels, so a narrow letter still gives a pill wider than it is
    // high. A wider text takes its own advance plus a small gap on both sides, rounded up so that
    // it is not cut.
    const int w = int(std::ceil(std::max<qreal>(kKeyPillHeight + 4, fm.horizontalAdvance(text) + 2 * ui::space::GapSmall)));
    // Stops the cache from growing without end: past 64 texts a new one is still measured
    // correctly, but again on each call.
    if (widths.size() < 64)
        widths.insert(text, w);
    return w;
}

// A pill of one letter: filled with a tint of its colour, the letter in that colour.
int paintPill(QPainter &p, int right, int midY, const QString &text, const QColor &color, bool struck)
{
    // The pill is placed by its right edge because the header lays out its right side from the
    // edge inwards.
    const int w = pillWidth(text);
    const QPoint at(right - w, midY - kKeyPillHeight / 2);
    // The width is left out of the key because it follows from the text. The strike is part of it,
    // since the same letter and colour can appear with and without the line.
    const QString key = QStringLiteral("pill/%1/%2/%3").arg(text).arg(color.rgba(), 0, 16).arg(int(struck));
    answer_key::paintStamp(p, at, QSize(w, kKeyPillHeight), key, [&](QPainter &s) {
        const QRectF box(0, 0, w, kKeyPillHeight);
        s.setPen(Qt::NoPen);
        s.setBrush(tinted(color, kKeyTint));
        s.drawRoundedRect(box, kKeyPillHeight / 2.0, kKeyPillHeight / 2.0);
        QFont f = ui::font(ui::TextStyle{12, ui::FontWeight::Bold});
        f.setStrikeOut(struck);
        s.setFont(f);
        s.setPen(color);
        s.drawText(box, Qt::AlignCenter, text);
    });
    // The left edge of the pill, from which the caller goes on placing the next item to the left.
    return at.x();
}

// An icon of side `size` with its box's top-left at `at` (on whole or half pixels: an odd
// side centred on a whole line), turned half round when `turned`.
void paintIcon(QPainter &p, QPointF at, char32_t icon, int size, const QColor &color, bool turned = false)
{
    // Splits the position into the whole pixel the stamp is copied to and the rest, which is drawn
    // inside the stamp. With midY 28 and a side of 15 the top is 20.5: the stamp goes to 20 and
    // the glyph starts 0.5 down in it.
    const QPoint whole(int(std::floor(at.x())), int(std::floor(at.y())));
    const QPointF offset = at - QPointF(whole);
    // The offset enters the key in half pixels, 0 or 1 for each axis, so an icon at 20.5 and the
    // same icon at 20 keep separate stamps. A finer offset would be rounded here and could pick up
    // the wrong picture.
    const QString key = QStringLiteral("icon/%1/%2/%3/%4/%5/%6")
                            .arg(uint(icon), 0, 16)
                            .arg(size)
                            .arg(color.rgba(), 0, 16)
                            .arg(int(turned))
                            .arg(qRound(offset.x() * 2))
                            .arg(qRound(offset.y() * 2));
    // One pixel more than the icon's side, because a glyph shifted by half a pixel reaches past
    // it: 0.5 + 15 = 15.5 needs 16.
    answer_key::paintStamp(p, whole, QSize(size + 1, size + 1), key, [&](QPainter &s) {
        const QRectF box(offset, QSizeF(size, size));
        if (turned) {
            // Turns about the centre of the glyph's box and not of the image, which is a pixel
            // larger; otherwise the turned icon would sit shifted against the upright one.
            s.translate(box.center());
            s.rotate(180);
            s.translate(-box.center());
        }
        ui::IconGlyph{icon, qreal(size), color}.paint(s, box);
    });
}

// A letter on a tint of its colour, or a bare line of colour when the letter is empty.
class AnswerKeyLetterBadge final : public QWidget {
public:
    AnswerKeyLetterBadge(QString letter, QColor colour, qreal radius) : m_letter(std::move(letter)), m_colour(std::move(colour)), m_radius(radius)
    {
        setAccessibleName(m_letter);
    }
    [[nodiscard]] const QString &letter() const { return m_letter; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Full colour needs both an empty letter and a radius of zero, which is how the divider
        // line is made. An alternative without a letter has a rounded badge, so it still gets the
        // pale tint, just with nothing written on it.
        p.setBrush(m_letter.isEmpty() && m_radius == 0 ? m_colour : tinted(m_colour, kKeyTint));
        p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
        if (m_letter.isEmpty())
            return;
        p.setFont(ui::font(ui::TextStyle{12, ui::FontWeight::Bold}));
        p.setPen(m_colour);
        p.drawText(rect(), Qt::AlignCenter, m_letter);
    }

private:
    QString m_letter;
    QColor m_colour;
    qreal m_radius;
};

// Builds one entry of the meta line, an icon and its text side by side. The entry has no parent
// until the caller adds it to a layout.
QWidget *metaItem(char32_t icon, const QColor &color, const QString &text)
{
    auto *item = new QWidget;
    auto *row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::GapTight);
    auto *glyph = new ui::IconGlyphView(ui::IconGlyph{icon, 14, color});
    glyph->setFixedSize(14, 14);
    row->addWidget(glyph, 0, Qt::AlignVCenter);
    auto *label = keyText(text, 12, ui::FontWeight::Regular, ui::color::TextBody.color(), 1);
    // Keeps the layout from squeezing the label below the width of its single line.
    label->setMinimumWidth(label->sizeHint().width());
    row->addWidget(label, 0, Qt::AlignVCenter);
    item->setObjectName(QStringLiteral("answerKeyMeta"));
    item->setAccessibleName(text);
    return item;
}
} // namespace

// ---- pill ----------------------------------------------------------------------------

AnswerPillParts AnswerPillParts::of(const std::optional<QString> &chosen, const std::optional<QString> &correct, bool isCorrect,
                                    bool blank)
{
    // Decides what the header's pills show. Blank is tested first and wins even if isCorrect is
    // set. For a wrong answer both letters are filled: chosen B with correct D gives kind wrong,
    // chosen "B" and correct "D". For the other kinds parts.correct is left unset, so it must be
    // read only when the kind is wrong.
    AnswerPillParts parts;
    // A letter that is missing or empty becomes "?", so an answered question never yields an empty
    // pill.
    const auto shown = [](const std::optional<QString> &letter) {
        return letter && !letter->isEmpty() ? *letter : QStringLiteral("?");
    };
    if (blank) {
        parts.kind = Kind::blank;
        parts.chosen = QStringLiteral("—");
        return parts;
    }
    parts.chosen = shown(chosen);
    if (isCorrect) {
        parts.kind = Kind::correct;
        return parts;
    }
    parts.kind = Kind::wrong;
    parts.correct = shown(correct);
    return parts;
}

// ---- score header --------------------------------------------------------------------

AnswerKeyScoreHeader::AnswerKeyScoreHeader(const SimulationAnswerKeyModel &key, QWidget *parent)
    : QWidget(parent), m_title(key.roomTitle), m_pct(key.scorePct), m_color(answer_key::scoreColor(key.scorePct))
{
    // Built once from the key given here, for example "27 corretas de 45 questões"; a later change
    // to the model does not reach this widget.
    m_summary = QStringLiteral("%1 corretas de %2 questões").arg(key.correct).arg(key.total);
    setObjectName(QStringLiteral("answerKeyScoreHeader"));
    // Carries the full title and summary, while the painted text may be shortened to fit.
    setAccessibleName(m_title + QStringLiteral(", ") + m_summary);
    // The circle plus the same padding above and below. sizeHint repeats this sum, so the two have
    // to change together.
    setFixedHeight(kKeyScoreCircle + 2 * ui::space::Px16);
}

QSize AnswerKeyScoreHeader::sizeHint() const
{
    return {320, kKeyScoreCircle + 2 * ui::space::Px16};
}

void AnswerKeyScoreHeader::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Moves the outline by half a pixel so that the one pixel pen covers whole pixels instead of
    // blurring over two rows.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(tinted(m_color, 0.35), 1));
    p.setBrush(ui::color::Surface.color());
    p.drawRoundedRect(card, ui::radius::Dialog, ui::radius::Dialog);
    // Centred vertically; with the fixed height set in the constructor its top equals the padding,
    // and the text below is placed from that top.
    const QRectF circle(ui::space::Px16, (height() - kKeyScoreCircle) / 2.0, kKeyScoreCircle, kKeyScoreCircle);
    p.setPen(Qt::NoPen);
    p.setBrush(tinted(m_color, kKeyTint));
    p.drawEllipse(circle);
    p.setFont(ui::font(ui::TextStyle{15, ui::FontWeight::Bold}));
    p.setPen(m_color);
    p.drawText(circle, Qt::AlignCenter, QString::number(m_pct) + QLatin1Char('%'));
    const qreal left = circle.right() + ui::space::Gap + ui::space::Px2;
    // What remains between the circle and the right padding. Both lines are elided to it, so a
    // long title cannot run over the card's edge.
    const qreal textWidth = width() - left - ui::space::Px16;
    const QFont titleFont = ui::font(ui::TextStyle{16, ui::FontWeight::SemiBold});
    p.setFont(titleFont);
    p.setPen(ui::color::TextPrimary.color());
    const QFontMetricsF tm(titleFont);
    p.drawText(QRectF(left, circle.top() + 2, textWidth, tm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               tm.elidedText(m_title, Qt::ElideRight, textWidth));
    const QFont subFont = ui::font(ui::TextStyle{13, ui::FontWeight::Regular});
    p.setFont(subFont);
    p.setPen(ui::color::TextBody.color());
    const QFontMetricsF sm(subFont);
    // Placed under the title by the title font's height, so changing that font moves this line
    // with it.
    p.drawText(QRectF(left, circle.top() + 2 + tm.height() + ui::space::GapText, textWidth, sm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               sm.elidedText(m_summary, Qt::ElideRight, textWidth));
}

// ---- filter chips --------------------------------------------------------------------

AnswerKeyFilterChip::AnswerKeyFilterChip(QString label, QColor color, QWidget *parent)
    : ui::Pressable(parent), m_label(std::move(label)), m_color(std::move(color))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(m_label);
    // m_label is already set by the initializer list, which sizeHint needs in order to measure it.
    // The size is not computed again later, so the label is meant to stay as given.
    setFixedSize(sizeHint());
}

QSize AnswerKeyFilterChip::sizeHint() const
{
    // Measured in SemiBold, the weight of the selected state, even though an idle chip is drawn in
    // Medium. The chip therefore keeps one size and its neighbours do not move when the selection
    // changes.
    const QFontMetricsF fm(ui::font(ui::TextStyle{13, ui::FontWeight::SemiBold}));
    // The last 2 pixels make up for the one pixel that paintEvent takes off at the left and at the
    // right.
    return {int(fm.horizontalAdvance(m_label) + 2 * ui::space::Px14 + 2), kKeyChipHeight};
}

// The flag changes at once and the look follows over the fade, so selected() already tells the new
// state while the chip is still changing colour. A call with the same state returns early and
// starts no animation.
void AnswerKeyFilterChip::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    m_select.animateTo([this] { update(); }, selected ? 1.0 : 0.0, ui::duration::Fade);
}

void AnswerKeyFilterChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal t = m_select.value();
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    // Blends red, green, blue and alpha separately, from the idle look at t = 0 to the selected
    // one at t = 1. Halfway from an opaque fill to the 0.12 tint the alpha is 0.56.
    const auto mix = [t](const QColor &a, const QColor &b) {
        return QColor::fromRgbF(float(ui::lerp(a.redF(), b.redF(), t)), float(ui::lerp(a.greenF(), b.greenF(), t)),
                                float(ui::lerp(a.blueF(), b.blueF(), t)), float(ui::lerp(a.alphaF(), b.alphaF(), t)));
    };
    const QColor idleFill = isHovered() ? ui::color::Hairline.color() : ui::color::Surface.color();
    p.setBrush(mix(idleFill, tinted(m_color, kKeyChipFill)));
    // The pen grows from 1 to 1.5 pixels. Half of the thickest pen is 0.75, which still fits in
    // the one pixel the box is inset by, so the outline is not clipped.
    p.setPen(QPen(mix(ui::color::Outline.color(), tinted(m_color, kKeyChipBorder)), ui::lerp(1.0, 1.5, t)));
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    // Weight cannot be blended, so it switches once past the middle of the fade; at exactly 0.5
    // the text is still Medium.
    p.setFont(ui::font(ui::TextStyle{13, t > 0.5 ? ui::FontWeight::SemiBold : ui::FontWeight::Medium}));
    p.setPen(mix(ui::color::TextBody.color(), m_color));
    p.drawText(box, Qt::AlignCenter, m_label);
}

// Makes one chip per entry of kFilters. The counts go into the labels here and are not kept, so
// new counts need a new bar.
AnswerKeyFilterBar::AnswerKeyFilterBar(answer_key::FilterCounts counts, std::function<void(answer_key::Filter)> onChange, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("answerKeyFilterBar"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    auto *row = new ui::HorizontalScrollRow;
    for (answer_key::Filter f : answer_key::kFilters) {
        auto *chip = new AnswerKeyFilterChip(answer_key::chipLabel(f, counts.of(f)), answer_key::chipColor(f));
        // A press does not move the highlight by itself. It calls onChange, and the owner is
        // expected to answer with setCurrent. Pressing the chip that is already selected does
        // nothing.
        chip->onPressed = [this, f, onChange] {
            AnswerKeyFilterChip *pressed = this->chip(f);
            if (!pressed || pressed->selected())
                return;
            if (onChange)
                onChange(f);
        };
        m_chips.append(chip);
        row->addItem(chip, ui::space::GapSmall);
    }
    col->addWidget(row);
    // Starts on the unfiltered list without calling onChange.
    setCurrent(answer_key::Filter::all);
}

// Selects the matching chip and clears the others, without calling onChange, so it can be called
// from within that callback. It dereferences each chip, so it may run only once the constructor
// has made them all.
void AnswerKeyFilterBar::setCurrent(answer_key::Filter filter)
{
    for (answer_key::Filter f : answer_key::kFilters)
        chip(f)->setSelected(f == filter);
}

AnswerKeyFilterChip *AnswerKeyFilterBar::chip(answer_key::Filter filter) const
{
    // The filter's numeric value is used as the position in m_chips. This works only while
    // kFilters lists the filters in the order of their values, starting from zero. A value outside
    // the list gives a null pointer.
    return m_chips.value(int(filter));
}

// ---- skeleton and error --------------------------------------------------------------

AnswerKeySkeleton::AnswerKeySkeleton(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("answerKeySkeleton"));
    setAccessibleName(QStringLiteral("Carregando gabarito"));
}

// Draws a fixed number of placeholder rows from the top, whatever the widget's height; rows that
// do not fit are cut off.
void AnswerKeySkeleton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const int pad = ui::space::Px16;
    const qreal rowWidth = width() - 2 * pad;
    for (int i = 0; i < kRows; ++i) {
        const QRectF row(pad, pad + i * (kKeySkeletonRowHeight + ui::space::GapSmall), rowWidth, kKeySkeletonRowHeight);
        p.setBrush(ui::color::Surface.color());
        p.drawRoundedRect(row, ui::radius::Card, ui::radius::Card);
        p.setBrush(ui::color::Hairline.color());
        // Centred in the row: with a height of 56 and a block of 32 there are 12 pixels above and
        // below it.
        const QRectF block(row.left() + ui::space::Gap, row.center().y() - kKeySkeletonBlock / 2.0, kKeySkeletonBlock, kKeySkeletonBlock);
        p.drawRoundedRect(block, ui::radius::Control, ui::radius::Control);
        const qreal free = row.right() - ui::space::Gap - (block.right() + ui::space::Gap);
        // Varies the bars so that they look like lines of text: 50%, 65% and 80% of the free
        // width, then 50% again from the fourth row.
        const qreal share = 0.5 + 0.15 * (i % 3);
        p.drawRoundedRect(QRectF(block.right() + ui::space::Gap, row.center().y() - kKeySkeletonBar / 2.0, free * share, kKeySkeletonBar),
                          kKeySkeletonBar / 2.0, kKeySkeletonBar / 2.0);
    }
}

// One known code has its own message; any other code, an empty one included, gets the general one.
QString AnswerKeyErrorView::messageFor(const QString &code)
{
    if (code == QLatin1String("results_not_ready"))
        return QStringLiteral("O gabarito ainda não está disponível.\nAguarde todos os jogadores terminarem.");
    return QStringLiteral("Não foi possível carregar o gabarito.");
}

AnswerKeyErrorView::AnswerKeyErrorView(const QString &code, std::function<void()> onBack, std::function<void()> onRetry, QWidget *parent)
    : QWidget(parent), m_message(messageFor(code))
{
    setObjectName(QStringLiteral("answerKeyError"));
    // The same code is compared in messageFor. Both places must agree, or the icon and its colour
    // would not match the message.
    const bool notReady = code == QLatin1String("results_not_ready");
    m_iconColor = notReady ? ui::color::Warning.color() : ui::color::TextMuted.color();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(ui::space::Px16, 0, ui::space::Px16, 0);
    // Together with the stretch at the end this keeps the icon, text and buttons in the vertical
    // middle.
    outer->addStretch(1);
    auto *icon = new ui::IconGlyphView(ui::IconGlyph{notReady ? answer_key_glyph::Warning : answer_key_glyph::Failure, kKeyErrorIcon, m_iconColor});
    icon->setFixedSize(kKeyErrorIcon, kKeyErrorIcon);
    outer->addWidget(icon, 0, Qt::AlignHCenter);
    outer->addSpacing(ui::space::GapLarge);
    auto *text = keyText(m_message, 15, ui::FontWeight::Medium, ui::color::TextPrimary.color());
    text->setAlignment(Qt::AlignHCenter);
    outer->addWidget(text);
    outer->addSpacing(ui::space::GapSection);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(ui::space::Gap);
    auto *back = new WaitingButton(QStringLiteral("Voltar"), answer_key_glyph::Back, WaitingButton::Look::outlined, 44);
    back->setObjectName(QStringLiteral("answerKeyBack"));
    // At their natural width when there is room, narrower on a phone (the content is centred).
    back->setMaximumWidth(back->sizeHint().width());
    // The callback is held by value, so it outlives the constructor's argument; an empty one makes
    // the press do nothing.
    back->onPressed = [onBack] {
        if (onBack)
            onBack();
    };
    auto *again = new WaitingButton(QStringLiteral("Tentar novamente"), answer_key_glyph::Refresh, WaitingButton::Look::filled, 44);
    again->setObjectName(QStringLiteral("answerKeyRetry"));
    again->setMaximumWidth(again->sizeHint().width());
    again->onPressed = [onRetry] {
        if (onRetry)
            onRetry();
    };
    buttons->addStretch(1);
    buttons->addWidget(back);
    buttons->addWidget(again);
    buttons->addStretch(1);
    outer->addLayout(buttons);
    outer->addStretch(1);
    setAccessibleName(m_message);
}

// ---- the row's header ----------------------------------------------------------------

AnswerKeyRowHeader::AnswerKeyRowHeader(const SimulationAnswerKeyQuestion &q, bool enem, QWidget *parent)
    : ui::Pressable(parent), m_number(q.questionNumber), m_preview(answer_key::preview(q)), m_flagged(q.flagged),
      m_verdict(answer_key::verdictOf(q))
{
    // Without this flag the area and year stay empty, and paintEvent then skips both and leaves
    // their room to the preview.
    if (enem) {
        m_area = sim_theme::EnemPalette::labelFor(q.discipline);
        if (q.discipline)
            m_areaColor = AppTheme::enemDisciplineColor(*q.discipline);
        if (q.year)
            m_year = QString::number(*q.year);
        // The widths are measured once here and used on each paint, so the two fonts must match
        // those that paintEvent uses for the chip and the year. Rounding up keeps the positions
        // after them on whole pixels.
        m_areaWidth = int(std::ceil(QFontMetricsF(ui::font(ui::TextStyle{11, ui::FontWeight::SemiBold})).horizontalAdvance(m_area)
                                    + 2 * ui::space::GapSmall));
        m_yearWidth = int(std::ceil(QFontMetricsF(ui::font(ui::TextStyle{12, ui::FontWeight::Medium})).horizontalAdvance(m_year)));
    }
    const QList<answer_key::Alternative> alternatives = answer_key::parseAlternatives(q.alternatives);
    // The answers are turned into the letters of their alternatives first, since the pills show
    // letters. The blank flag comes from the verdict, so the pills and the status icon cannot
    // disagree about an unanswered question.
    m_pill = AnswerPillParts::of(answer_key::letterOf(alternatives, q.selectedAnswer), answer_key::letterOf(alternatives, q.correctAnswer),
                                 q.isCorrect, m_verdict == answer_key::Verdict::blank);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(kKeyHeaderHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The preview is put in last, so a percent sign followed by a digit in the question's own text
    // is not taken for a place to fill.
    setAccessibleName(QStringLiteral("Questão %1: %2").arg(m_number).arg(m_preview));
}

QSize AnswerKeyRowHeader::sizeHint() const
{
    return {320, kKeyHeaderHeight};
}

// Turns only the chevron, from 0 (closed) to 1 (open); the detail box belongs to the row, which
// calls this from its own setOpen.
void AnswerKeyRowHeader::setOpen(bool open, bool animated)
{
    if (!animated) {
        m_turn.jumpTo(open ? 1.0 : 0.0);
        // jumpTo is given no step function here, so the repaint has to be asked for separately.
        update();
        return;
    }
    m_turn.animateTo([this] { update(); }, open ? 1.0 : 0.0, ui::duration::Ms200);
}

// Repeats, without drawing, the steps that paintEvent takes from the right edge, so that the flag
// can be found for its tooltip. Any change to the order, sizes or gaps there must be made here
// too. A wrong answer takes the most room: 18 + 18 for the icons, 14 for the arrow and at least 26
// for each pill make 102 pixels before the gaps.
int AnswerKeyRowHeader::rightClusterLeft() const
{
    // From the right: the chevron, the status icon, the pill (or the two pills and the
    // arrow), each followed by a small gap.
    int right = width() - ui::space::Gap - kKeyChevron - ui::space::GapSmall - kKeyStatusIcon - ui::space::GapSmall;
    if (m_pill.kind == AnswerPillParts::Kind::wrong)
        right -= pillWidth(m_pill.correct) + ui::space::GapTight + 14 + ui::space::GapTight;
    right -= pillWidth(m_pill.chosen);
    return right - ui::space::GapSmall;
}

// The place where paintEvent draws the flag, or an empty rectangle for a question that is not
// flagged.
QRectF AnswerKeyRowHeader::flagRect() const
{
    if (!m_flagged)
        return {};
    const qreal midY = height() / 2.0;
    const int right = rightClusterLeft();
    return {qreal(right - kKeyFlagIcon), midY - kKeyFlagIcon / 2.0, qreal(kKeyFlagIcon), qreal(kKeyFlagIcon)};
}

bool AnswerKeyRowHeader::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        // Four pixels are added on each side, so the 15 pixel icon answers to a 23 pixel square.
        if (m_flagged && flagRect().adjusted(-4, -4, 4, 4).contains(help->pos()))
            QToolTip::showText(help->globalPos(), QStringLiteral("Você marcou para revisar"), this);
        else
            QToolTip::hideText();
        // Handled in both cases, so the base class does not see tooltip events; away from the flag
        // an open tip is hidden.
        return true;
    }
    return ui::Pressable::event(event);
}

// Lays out from both ends: the badge fixes `left`, the icons and pills move `right` inwards, and
// the area, year and preview share what is between. The right side has to come first because the
// texts depend on where it ends.
void AnswerKeyRowHeader::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor verdict = answer_key::verdictColor(m_verdict);
    const int midY = height() / 2;
    // Badge.
    const QPoint badgeAt(ui::space::Gap, midY - kKeyBadge / 2);
    // The number and the verdict's colour are all that differs between badges, so a repaint or
    // another row with the same pair uses the same picture.
    answer_key::paintStamp(p, badgeAt, QSize(kKeyBadge, kKeyBadge), QStringLiteral("badge/%1/%2").arg(m_number).arg(verdict.rgba(), 0, 16),
                           [&](QPainter &s) {
                               const QRectF badge(0, 0, kKeyBadge, kKeyBadge);
                               s.setPen(Qt::NoPen);
                               s.setBrush(tinted(verdict, kKeyTint));
                               s.drawRoundedRect(badge, ui::radius::Control, ui::radius::Control);
                               s.setFont(ui::font(ui::TextStyle{13, ui::FontWeight::Bold}));
                               s.setPen(verdict);
                               s.drawText(badge, Qt::AlignCenter, QString::number(m_number));
                           });
    qreal left = badgeAt.x() + kKeyBadge + ui::space::Gap;

    // Right side, from the edge inwards. The chevron turns with the row; at rest it is a
    // copied stamp, while turning it is drawn at its angle.
    int right = width() - ui::space::Gap;
    const qreal turn = m_turn.value();
    if (turn <= 0.0 || turn >= 1.0) {
        paintIcon(p, QPointF(right - kKeyChevron, midY - kKeyChevron / 2.0), answer_key_glyph::Chevron, kKeyChevron, ui::color::TextMuted.color(),
                  turn >= 1.0);
    } else {
        p.save();
        // Puts the origin at the chevron's centre, so the rotation keeps it in place and its box
        // starts at -9, -9. The save and restore around it keep the turn from affecting what is
        // drawn next.
        p.translate(right - kKeyChevron / 2.0, midY);
        p.rotate(180.0 * turn);
        ui::IconGlyph{answer_key_glyph::Chevron, kKeyChevron, ui::color::TextMuted.color()}.paint(
            p, QRectF(-kKeyChevron / 2.0, -kKeyChevron / 2.0, kKeyChevron, kKeyChevron));
        p.restore();
    }
    right -= kKeyChevron + ui::space::GapSmall;
    const char32_t status = m_verdict == answer_key::Verdict::blank     ? answer_key_glyph::Blank
                            : m_verdict == answer_key::Verdict::correct ? answer_key_glyph::Correct
                                                                        : answer_key_glyph::Wrong;
    paintIcon(p, QPointF(right - kKeyStatusIcon, midY - kKeyStatusIcon / 2.0), status, kKeyStatusIcon, verdict);
    right -= kKeyStatusIcon + ui::space::GapSmall;
    // Each branch leaves `right` at the left edge of the last pill drawn.
    switch (m_pill.kind) {
    case AnswerPillParts::Kind::blank: right = paintPill(p, right, midY, m_pill.chosen, ui::color::TextMuted.color(), false); break;
    case AnswerPillParts::Kind::correct: right = paintPill(p, right, midY, m_pill.chosen, ui::color::Success.color(), false); break;
    case AnswerPillParts::Kind::wrong:
        // Drawn from right to left, so it reads the other way round: the struck chosen letter, the
        // arrow, then the correct letter.
        right = paintPill(p, right, midY, m_pill.correct, ui::color::Success.color(), false);
        right -= ui::space::GapTight;
        paintIcon(p, QPointF(right - 14, midY - 7), answer_key_glyph::Arrow, 14, ui::color::TextMuted.color());
        right -= 14 + ui::space::GapTight;
        right = paintPill(p, right, midY, m_pill.chosen, ui::color::Danger.color(), true);
        break;
    }
    right -= ui::space::GapSmall;
    if (m_flagged) {
        paintIcon(p, QPointF(right - kKeyFlagIcon, midY - kKeyFlagIcon / 2.0), answer_key_glyph::Flag, kKeyFlagIcon, ui::color::Warning.color());
        right -= kKeyFlagIcon + ui::space::GapSmall;
    }

    // ENEM area chip and year.
    if (!m_area.isEmpty()) {
        const QFont chipFont = ui::font(ui::TextStyle{11, ui::FontWeight::SemiBold});
        const int w = m_areaWidth;
        // The chip is drawn only if more than 40 pixels remain after it. With left at 60 and a
        // width of 90, right has to be above 190. Otherwise `left` does not move, and the year and
        // preview take the chip's place.
        if (left + w < right - 40) {
            const QPoint at(int(left), midY - 10);
            answer_key::paintStamp(p, at, QSize(w, 20), QStringLiteral("area/%1/%2").arg(m_area).arg(m_areaColor.rgba(), 0, 16), [&](QPainter &s) {
                const QRectF chip(0, 0, w, 20);
                s.setPen(Qt::NoPen);
                s.setBrush(tinted(m_areaColor, kKeyTint));
                s.drawRoundedRect(chip, 10, 10);
                s.setFont(chipFont);
                s.setPen(m_areaColor);
                s.drawText(chip, Qt::AlignCenter, m_area);
            });
            left = at.x() + w + ui::space::GapSmall;
        }
    }
    if (!m_year.isEmpty()) {
        const QFont yearFont = ui::font(ui::TextStyle{12, ui::FontWeight::Medium});
        const int w = m_yearWidth;
        const QPoint at(int(left), 0);
        // The picture covers the full height so that the text is centred by drawText, which is why
        // the height is in the key. The colour is fixed and needs no place there. The extra pixel
        // of width leaves room for the last digit's edge.
        answer_key::paintStamp(p, at, QSize(w + 1, height()), QStringLiteral("year/%1/%2").arg(m_year).arg(height()), [&](QPainter &s) {
            s.setFont(yearFont);
            s.setPen(ui::color::TextMuted.color());
            s.drawText(QRectF(0, 0, w + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, m_year);
        });
        left = at.x() + w + ui::space::GapSmall;
    }
    // Preview in what is left, shaped once per width.
    const qreal free = right - left;
    // Eliding and shaping the text is the costly part, so it is redone only when the free width
    // changes, as after a resize. The other inputs, the preview text and its font, do not change
    // after construction.
    if (free != m_previewWidth) {
        m_previewWidth = free;
        const QFont previewFont = ui::font(ui::TextStyle{kKeyPreviewPx, ui::FontWeight::Regular});
        const QFontMetricsF pm(previewFont);
        // With less room than an average character, or a negative width in a very narrow row,
        // nothing is shown rather than a lone ellipsis.
        m_previewShown = free > pm.averageCharWidth();
        m_previewLine.setText(m_previewShown ? pm.elidedText(m_preview, Qt::ElideRight, free) : QString());
        // Question text may contain angle brackets, which QStaticText would otherwise be free to
        // take for rich text.
        m_previewLine.setTextFormat(Qt::PlainText);
        // Prepared with the font that the painter is given below. If the two differed,
        // drawStaticText would have to lay the text out again.
        m_previewLine.prepare(QTransform(), previewFont);
        m_previewTop = (height() - pm.height()) / 2.0;
    }
    if (m_previewShown) {
        p.setFont(ui::font(ui::TextStyle{kKeyPreviewPx, ui::FontWeight::Regular}));
        p.setPen(ui::color::TextBody.color());
        p.drawStaticText(QPointF(left, m_previewTop), m_previewLine);
    }
}

// ---- the row -------------------------------------------------------------------------

AnswerKeyQuestionRow::AnswerKeyQuestionRow(SimulationAnswerKeyQuestion question, AnswerKeyRowOptions options, QWidget *parent)
    : QWidget(parent), m_question(std::move(question)), m_options(std::move(options))
{
    setObjectName(QStringLiteral("answerKeyRow"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_header = new AnswerKeyRowHeader(m_question, m_options.enem);
    m_header->onPressed = [this] { toggle(); };
    m_column->addWidget(m_header);
    // Opens at once and without calling onToggle, since the owner asked for this state itself.
    if (m_options.open)
        setOpen(true, false);
}

// The path of a press by the user. onToggle runs after the state has changed and receives the new
// value; calling setOpen directly tells the owner nothing.
void AnswerKeyQuestionRow::toggle()
{
    setOpen(!m_open, true);
    if (m_options.onToggle)
        m_options.onToggle(m_open);
}

// Brings the header and the detail box to the given state. The box is built at the first opening
// and kept afterwards, so rows that are never opened do not pay for their statements and images.
void AnswerKeyQuestionRow::setOpen(bool open, bool animated)
{
    m_open = open;
    m_header->setOpen(open, animated);
    if (open && !m_expanded) {
        m_expanded = buildExpanded();
        m_column->addWidget(m_expanded);
    }
    // Closing a row that was never opened leaves nothing to animate.
    if (!m_expanded)
        return;
    // jumpTo only sets the value; stepOpening has to be called by hand to apply it to the box.
    if (!animated || ui::Motion::reduced()) {
        m_reveal.jumpTo(open ? 1.0 : 0.0);
        stepOpening();
        return;
    }
    // The effect exists only while the box moves. If the row is toggled again midway, the one
    // already there is kept.
    if (!m_expanded->graphicsEffect())
        m_expanded->setGraphicsEffect(new QGraphicsOpacityEffect(m_expanded));
    // A closed box is hidden, and a hidden widget takes no room in the layout, so it must be shown
    // before its height can grow.
    m_expanded->setVisible(true);
    ui::AnimationOptions o;
    o.easing = QEasingCurve::OutCubic;
    o.onFinished = [this] {
        // Removing the effect also deletes it and lets the box paint directly again, without the
        // offscreen picture an opacity effect needs. The last step then settles the height and
        // visibility.
        m_expanded->setGraphicsEffect(nullptr);
        stepOpening();
    };
    m_reveal.animateTo([this] { stepOpening(); }, open ? 1.0 : 0.0, kOpenFor, o);
}

// Applies the current value of m_reveal to the box's opacity, height and visibility. It needs
// m_expanded to exist, which setOpen makes sure of before any call.
void AnswerKeyQuestionRow::stepOpening()
{
    const qreal t = m_reveal.value();
    if (auto *fade = qobject_cast<QGraphicsOpacityEffect *>(m_expanded->graphicsEffect()))
        fade->setOpacity(t);
    if (t >= 1.0) {
        // Fully open means no limit on the height, so the box can grow when a narrower window
        // wraps its text onto more lines.
        m_expanded->setMaximumHeight(QWIDGETSIZE_MAX);
        m_expanded->setVisible(true);
    } else if (t <= 0.0) {
        m_expanded->setMaximumHeight(0);
        m_expanded->setVisible(false);
    } else {
        // Asked again at each step, so a width that changes during the animation is followed. With
        // a natural height of 300 and t = 0.25 the box may be 75 pixels high.
        const int natural = m_expanded->hasHeightForWidth() ? m_expanded->heightForWidth(width()) : m_expanded->sizeHint().height();
        m_expanded->setMaximumHeight(int(natural * t));
    }
}

// Fills the box from top to bottom: divider, statement, meta line, answers, solution and the
// question button. The result has no parent; setOpen adds it to the row's column.
QWidget *AnswerKeyQuestionRow::buildExpanded()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("answerKeyExpanded"));
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(ui::space::PaddingCard, 0, ui::space::PaddingCard, ui::space::PaddingCard);
    col->setSpacing(ui::space::Gap);
    // An empty letter with a radius of 0 makes the badge a plain strip of full colour.
    auto *divider = new AnswerKeyLetterBadge(QString(), ui::color::Hairline.color(), 0);
    divider->setFixedHeight(ui::space::Hairline);
    col->addWidget(divider);
    const SimulationAnswerKeyQuestion &q = m_question;
    QString context = q.context.value_or(QString());
    // The statement's figures follow it, as the exam showed them.
    for (const QString &file : q.files)
        context += QStringLiteral("\n\n![Figura](") + file + QLatin1Char(')');
    // Tested after the figures are added, so a question that has only pictures still gets a
    // statement.
    if (!context.trimmed().isEmpty()) {
        QuestionStatement::Options o;
        o.fontSize = kKeyStatementPx;
        o.showImages = true;
        o.isMarkdown = m_options.enem;
        o.color = ui::color::TextBody.color();
        auto *statement = new QuestionStatement(context, o);
        statement->setObjectName(QStringLiteral("answerKeyStatement"));
        col->addWidget(statement);
    }
    // Meta line.
    auto *metaHost = new QWidget;
    metaHost->setObjectName(QStringLiteral("answerKeyMetaLine"));
    auto *meta = new ui::FlowLayout(ui::space::Gap, metaHost);
    meta->setContentsMargins(0, 0, 0, 0);
    // The time is added for every question, so the meta line is never empty.
    meta->addWidget(metaItem(answer_key_glyph::Clock, ui::color::Info.color(), QStringLiteral("Seu tempo: ") + answer_key::timeText(q.mySeconds)));
    // The room's share needs both a game with several players and a known value; a missing one is
    // left out rather than shown as 0%.
    if (m_options.multiplayer && q.roomCorrectPct)
        meta->addWidget(metaItem(answer_key_glyph::People, ui::color::AccentLight.color(),
                                 QString::number(*q.roomCorrectPct) + QStringLiteral("% da sala acertou")));
    if (q.flagged)
        meta->addWidget(metaItem(answer_key_glyph::Flag, ui::color::Warning.color(), QStringLiteral("Você marcou para revisar")));
    col->addWidget(metaHost);

    const QList<answer_key::Alternative> alternatives = answer_key::parseAlternatives(q.alternatives);
    if (!alternatives.isEmpty()) {
        for (const answer_key::Alternative &a : alternatives) {
            // Both ids must be present before they are compared. Two empty optionals count as
            // equal, so without these tests an alternative lacking an id would match a missing
            // answer.
            const bool isCorrect = a.id && q.correctAnswer && *a.id == *q.correctAnswer;
            const bool isChosen = a.id && q.selectedAnswer && *a.id == *q.selectedAnswer;
            // Correct is tested before chosen, so a right choice is shown as a success. With B
            // chosen and D correct, B gets the danger colour, D the success colour and the others
            // stay muted.
            const QColor colour = isCorrect ? ui::color::Success.color() : isChosen ? ui::color::Danger.color() : ui::color::TextMuted.color();
            auto *line = new QWidget;
            line->setObjectName(QStringLiteral("answerKeyAlternative"));
            line->setProperty("lineColor", colour);
            const bool eliminated = a.id && q.eliminated.contains(*a.id);
            line->setProperty("eliminated", eliminated);
            auto *row = new QHBoxLayout(line);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(ui::space::Gap);
            auto *badge = new AnswerKeyLetterBadge(a.letter.value_or(QString()), colour, ui::radius::Px4 + 2);
            badge->setFixedSize(kKeyAltBadge, kKeyAltBadge);
            badge->setObjectName(QStringLiteral("answerKeyLetter"));
            row->addWidget(badge, 0, Qt::AlignTop);
            QuestionStatement::Options o;
            o.fontSize = kKeyStatementPx;
            o.showImages = true;
            o.imageHeight = kKeyAltImageHeight;
            o.isMarkdown = m_options.enem;
            o.largerInlineMath = true;
            o.color = colour;
            auto *text = new QuestionStatement(a.text, o);
            // Only the text is faded; the badge and the mark keep their full strength, so the
            // result can still be read on an eliminated alternative.
            if (eliminated) {
                auto *fade = new QGraphicsOpacityEffect(text);
                fade->setOpacity(kKeyEliminated);
                text->setGraphicsEffect(fade);
            }
            row->addWidget(text, 1);
            // With B chosen and D correct, B gets the cross and D the check; if D was chosen, it
            // gets just the check. Alternatives that are neither have no mark.
            if (isCorrect || (isChosen && !isCorrect)) {
                auto *mark = new ui::IconGlyphView(
                    ui::IconGlyph{isCorrect ? answer_key_glyph::Check : answer_key_glyph::Cross, 16, isCorrect ? ui::color::Success.color() : ui::color::Danger.color()});
                mark->setFixedSize(16, 16);
                mark->setObjectName(isCorrect ? QStringLiteral("answerKeyRightMark") : QStringLiteral("answerKeyWrongMark"));
                row->addWidget(mark, 0, Qt::AlignTop);
            }
            col->addWidget(line);
        }
    } else {
        // Without alternatives to list, the two answers are shown as plain lines of label and
        // value, with a dash where no letter is found.
        const std::optional<QString> chosen = answer_key::letterOf(alternatives, q.selectedAnswer);
        const std::optional<QString> correct = answer_key::letterOf(alternatives, q.correctAnswer);
        const auto simple = [](const QString &label, const QString &value, const QColor &colour) {
            auto *line = new QWidget;
            line->setObjectName(QStringLiteral("answerKeySimpleRow"));
            // Joins label and value into one name, as the two texts on the line are separate
            // widgets.
            line->setAccessibleName(label + QStringLiteral(": ") + value);
            line->setProperty("valueColor", colour);
            auto *row = new QHBoxLayout(line);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(0);
            row->addWidget(keyText(label + QStringLiteral(": "), 13, ui::FontWeight::Regular, ui::color::TextMuted.color(), 1));
            row->addWidget(keyText(value, 13, ui::FontWeight::Bold, colour, 1));
            row->addStretch(1);
            return line;
        };
        // The colour follows isCorrect alone, so a question left blank and not counted as right
        // shows its line in the danger colour.
        col->addWidget(simple(QStringLiteral("Sua resposta"), chosen.value_or(QStringLiteral("—")),
                              q.isCorrect ? ui::color::Success.color() : ui::color::Danger.color()));
        col->addWidget(simple(QStringLiteral("Resposta correta"), correct.value_or(QStringLiteral("—")), ui::color::Success.color()));
    }
    // The worked solution: the commented key explains the right answer.
    if (const QString solution = q.solution.value_or(QString()).trimmed(); !solution.isEmpty()) {
        // The heading depends on the trimmed solution, so one made only of spaces adds neither
        // heading nor text.
        col->addWidget(keyText(QStringLiteral("Resolução"), 13, ui::FontWeight::Bold, ui::color::TextMuted.color(), 1));
        QuestionStatement::Options o;
        o.fontSize = kKeyStatementPx;
        o.showImages = true;
        o.isMarkdown = m_options.enem;
        o.color = ui::color::TextBody.color();
        auto *text = new QuestionStatement(solution, o);
        text->setObjectName(QStringLiteral("answerKeySolution"));
        col->addWidget(text);
    }
    if (m_options.aiAllowed) {
        auto *ask = new WaitingButton(QStringLiteral("Tirar dúvida com a IA sobre esta questão"), answer_key_glyph::Ai,
                                      WaitingButton::Look::outlined, 44);
        ask->setObjectName(QStringLiteral("answerKeyAskAi"));
        ask->setMinimumWidth(0);
        // Built here and held by value together with the callback, so a press does not have to
        // reach back into the row or its question.
        const AiQuestionAttachment attachment = answer_key::attachmentOf(q, m_options.enem);
        const auto onAsk = m_options.onAskAi;
        ask->onPressed = [onAsk, attachment] {
            if (onAsk)
                onAsk(attachment);
        };
        col->addWidget(ask);
    }
    // Starts closed, matching a reveal of 0. setOpen shows the box before the first animation
    // step, and without the zero height it could appear at full size for a moment.
    box->setMaximumHeight(0);
    box->setVisible(false);
    return box;
}

// Draws the card behind both the header and the open box, so the border grows with the row. Its
// colour comes from the header's verdict, which keeps it in step with the badge and the status
// icon.
void AnswerKeyQuestionRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    answer_key::paintCardBox(p, rect(), int(ui::radius::Card), ui::color::Surface.color(),
                             tinted(answer_key::verdictColor(m_header->verdict()), kKeyRowBorder));
}

} // namespace kelvra

#include "moc_answer_key_views.cpp"
