/*
 * Builds the greeting page as one fixed column: the tile and badge side by side, the title and
 * lead, then a row for each entry of the points table. Everything is assembled once in the
 * constructor; the page keeps no state and emits nothing. The tile and badge paint themselves,
 * while the texts are paragraph labels placed by nested layouts. Widgets are created without a
 * parent and get one when their layout is attached to the page.
 */
#include "features/pages/home/widgets/beta_welcome_step.h"

#include "features/pages/home/widgets/paragraph_label.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kTile = ui::space::Px48;
constexpr qreal kTileRadius = ui::radius::Card;
constexpr qreal kTileGlyph = 22;
constexpr char32_t kFlaskGlyph = 0xE0D5;
constexpr ui::TextStyle kWelcomeBadgeText{12, ui::FontWeight::Bold, 0.8};
constexpr int kBadgePadH = ui::space::Px10;
constexpr int kBadgePadV = ui::space::Px4;
constexpr ui::TextStyle kWelcomeTitle{24, ui::FontWeight::ExtraBold, -0.3, 1.2};
constexpr ui::TextStyle kWelcomeLead{15, ui::FontWeight::Regular, 0, 1.5};
constexpr ui::TextStyle kPointTitle{14, ui::FontWeight::Bold};
constexpr ui::TextStyle kPointBody{13, ui::FontWeight::Regular, 0, 1.45};
constexpr qreal kPointGlyph = 18;
constexpr int kPointGlyphDrop = ui::space::Px2;
constexpr int kSectionGap = ui::space::Px20;

// The texts are plain UTF-8 pointers so that the table can be constexpr, which QString members
// would not allow; pointRow converts them.
struct Point {
    char32_t glyph;
    const char *title;
    const char *body;
};
// The rows appear in this order, and a new entry here becomes a new row with no other change.
constexpr Point kPoints[] = {
    {0xE286, "Já dá para estudar de verdade",
     "O app e o site funcionam e podem entrar na sua rotina de estudos desde hoje."},
    {0xE1B1, "Ainda estamos polindo",
     "Pode aparecer algum detalhe para ajustar. Se achar algo estranho, conta pra gente pelo suporte."},
    {0xE0F2, "Você ajuda a moldar", "O que você usa e o que você sugere decide o que melhora primeiro."},
};

// The gold tile holding the flask.
class FlaskTile : public QWidget {
public:
    // The tile has no size hint of its own, so the fixed size is what keeps the layout from
    // stretching or collapsing it.
    FlaskTile() { setFixedSize(kTile, kTile); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A one-pixel pen straddles its path, so the half-pixel inset puts the border on whole
        // pixels inside the widget: a 48 px tile has its path from 0.5 to 47.5 and its stroke from
        // 0 to 48.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(box, kTileRadius, kTileRadius);
        // The fill goes first, so that the translucent border blends over its edge instead of
        // being partly covered by it.
        p.fillPath(path, ui::color::Gold.withAlpha(0.14).color());
        p.setPen(QPen(ui::color::Gold.withAlpha(0.30).color(), ui::space::Hairline));
        p.drawPath(path);
        ui::IconGlyph{kFlaskGlyph, kTileGlyph, ui::color::Gold}.paint(p, QRectF(rect()));
    }
};

// The pill that says which version this is.
class BetaBadge : public QWidget {
public:
    BetaBadge()
    {
        setAccessibleName(text());
        // Holds the pill at its size hint, so that spare room in the row does not widen it.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    static QString text() { return QStringLiteral("VERSÃO BETA"); }
    QSize sizeHint() const override
    {
        const QFontMetricsF m(ui::font(kWelcomeBadgeText));
        // The hint is measured with the same font and text that paintEvent draws, so the two have
        // to change together.
        return {int(std::ceil(m.horizontalAdvance(text()))) + 2 * kBadgePadH, int(std::ceil(m.height())) + 2 * kBadgePadV};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // Half the height as radius makes the ends full semicircles at any font size; a badge 24
        // px high has a box of 23 and a radius of 11.5.
        const qreal r = box.height() / 2;
        QPainterPath path;
        path.addRoundedRect(box, r, r);
        p.fillPath(path, ui::color::Accent.withAlpha(0.16).color());
        p.setPen(QPen(ui::color::Accent.withAlpha(0.50).color(), ui::space::Hairline));
        p.drawPath(path);
        p.setFont(ui::font(kWelcomeBadgeText));
        p.setPen(ui::color::TextPrimary.color());
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

// Builds the glyph beside the title and body of one point. The returned row has no parent, so the
// caller has to put it in a layout or it would leak.
QWidget *pointRow(const Point &point)
{
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(ui::space::Gap);
    auto *glyphColumn = new QVBoxLayout;
    // The small top margin lowers the glyph towards the middle of the title's first line.
    glyphColumn->setContentsMargins(0, kPointGlyphDrop, 0, 0);
    glyphColumn->addWidget(new ui::IconGlyphView({point.glyph, kPointGlyph, ui::color::Gold}));
    // Takes up the height left over when the body wraps, so the glyph stays beside the title
    // instead of drifting to the middle of the row.
    glyphColumn->addStretch(1);
    h->addLayout(glyphColumn);
    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(ui::space::Px2);
    texts->addWidget(new ParagraphLabel(QString::fromUtf8(point.title), kPointTitle, ui::color::TextPrimary));
    texts->addWidget(new ParagraphLabel(QString::fromUtf8(point.body), kPointBody, ui::color::TextBody));
    // The texts take all the width the glyph leaves, which is the width the body wraps to.
    h->addLayout(texts, 1);
    return row;
}
} // namespace

BetaWelcomeStep::BetaWelcomeStep(QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Automatic spacing is off, so each distance in the column comes from an explicit addSpacing
    // call.
    column->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(ui::space::Gap);
    top->addWidget(new FlaskTile);
    top->addWidget(new BetaBadge, 0, Qt::AlignVCenter);
    // Absorbs the rest of the width and so keeps the tile and badge together at the left.
    top->addStretch(1);
    column->addLayout(top);
    column->addSpacing(kSectionGap);
    column->addWidget(new ParagraphLabel(QStringLiteral("Bem-vindo ao Kelvra"), kWelcomeTitle, ui::color::TextPrimary));
    column->addSpacing(ui::space::Px8);
    column->addWidget(new ParagraphLabel(QStringLiteral("Você está testando a versão beta utilizável e é um dos primeiros a "
                                                        "entrar. O lançamento oficial do Kelvra vem em breve."),
                                         kWelcomeLead, ui::color::TextBody));
    column->addSpacing(kSectionGap);
    for (const Point &point : kPoints) {
        column->addWidget(pointRow(point));
        // The gap follows the last point too, so the page ends with that much empty space below
        // its text.
        column->addSpacing(ui::space::Gap);
    }
}

} // namespace kelvra

#include "moc_beta_welcome_step.cpp"
