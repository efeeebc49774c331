/*
 * Builds the text headings and the search entry from shared text, icon and press widgets. The
 * headings are plain columns put together once in their constructors, with nothing kept for later
 * changes. The search entry nests three layers: a painted box holding the row of glyph, hint and
 * optional key cap, a pressable around that box, and the outer widget that fixes the height. No
 * text is typed here; a press just runs the callback it was given.
 */
#include "features/pages/practice/widgets/practice_headings.h"

#include "core/widgets/today_buttons.h"
#include "core/widgets/today_labels.h"
#include "core/widgets/today_pressable.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kSectionSubText = 12;
constexpr qreal kTitleLarge = 32;
constexpr qreal kTitleCompact = 28;
constexpr qreal kPracticeTitleSpacing = -0.5;
constexpr qreal kTitleSubText = 14;
constexpr qreal kSearchHintText = 14;
constexpr int kSearchGlyphSize = 18;
constexpr char32_t kSearchFieldGlyph = 0xE151; // search

// The box the search entry draws: an input's fill and outline.
class PracticeSearchBox : public QWidget {
public:
    // Uses the same height constant as the outer field, so the painted outline fills the field
    // from top to bottom.
    PracticeSearchBox() { setFixedHeight(PracticeSearchField::kHeight); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ui::color::Outline.color(), ui::space::Hairline));
        p.setBrush(ui::color::Surface.color());
        // A stroke is centred on its path, so the path sits half a pixel inside the widget: a box
        // 200 by 50 is outlined from 0.5 to 199.5 and from 0.5 to 49.5, and a one-pixel line is
        // not cut at the edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Card + 2, ui::radius::Card + 2);
    }
};
} // namespace

PracticeSectionTitle::PracticeSectionTitle(const QString &title, const QString &subtitle, const QString &actionLabel,
                                           std::function<void()> onAction, QWidget *parent)
    : QWidget(parent)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(ui::space::GapText);
    col->addWidget(new TodaySectionLabel(title, actionLabel, std::move(onAction)));
    // An empty subtitle adds no widget at all, so no blank line or spacing is left under the
    // label.
    if (!subtitle.isEmpty())
        col->addWidget(new ui::TextBlockView(subtitle, {kSectionSubText, ui::FontWeight::Regular}, ui::color::TextMuted.color()));
}

PracticeTitle::PracticeTitle(bool large, QWidget *parent) : QWidget(parent)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(ui::space::GapText);
    col->addWidget(new ui::TextBlockView(QStringLiteral("Praticar"),
                                         {large ? kTitleLarge : kTitleCompact, ui::FontWeight::ExtraBold, kPracticeTitleSpacing},
                                         ui::color::TextPrimary.color(), 1));
    col->addWidget(new ui::TextBlockView(QStringLiteral("Tudo pra treinar, num lugar só."), {kTitleSubText, ui::FontWeight::Regular},
                                         ui::color::TextBody.color()));
}

// Static, so the wording can be had without building a field; the AI is mentioned only where it is
// allowed.
QString PracticeSearchField::hintFor(bool aiAllowed)
{
    return aiAllowed ? QStringLiteral("Buscar questão, ferramenta ou perguntar à AI") : QStringLiteral("Buscar questão ou ferramenta");
}

PracticeSearchField::PracticeSearchField(std::function<void()> onTap, bool aiAllowed, bool keyHint, QWidget *parent)
    : QWidget(parent)
{
    auto *box = new PracticeSearchBox;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(ui::space::GapLarge, 0, ui::space::Gap, 0);
    row->setSpacing(ui::space::Gap);
    auto *glyph = new ui::IconGlyphView(ui::IconGlyph{kSearchFieldGlyph, kSearchGlyphSize, ui::color::TextMuted.color()});
    // The fixed size keeps the row from stretching the glyph; the spare width is meant for the
    // hint.
    glyph->setFixedSize(kSearchGlyphSize, kSearchGlyphSize);
    row->addWidget(glyph);
    auto *hint = new ui::TextBlockView(hintFor(aiAllowed), {kSearchHintText, ui::FontWeight::Regular}, ui::color::TextMuted.color(), 1);
    hint->setObjectName(QStringLiteral("practice-search-hint"));
    // The stretch of 1 gives the hint the free width, which pushes the key cap, when there is one,
    // to the right end.
    row->addWidget(hint, 1, Qt::AlignVCenter);
    if (keyHint)
        row->addWidget(new TodayKeyCap, 0, Qt::AlignVCenter);
    // The radius must stay equal to the one PracticeSearchBox draws with, or the pressable's shape
    // and the outline part at the corners.
    m_surface = new TodayPressable(box, std::move(onTap), ui::radius::Card + 2, QStringLiteral("Buscar"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_surface);
    setFixedHeight(kHeight);
}

} // namespace kelvra

#include "moc_practice_headings.cpp"
