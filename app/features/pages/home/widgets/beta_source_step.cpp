/*
 * Shows the question, one tappable answer for each entry of acquisitionSources() and an error line
 * that starts hidden. There is no layout object: place both measures and positions the parts, so
 * the height reported by heightForWidth matches what resizeEvent lays out. A tap only emits
 * chosen; the marks stay as they are until the owner calls setSelected. The lists of answers,
 * glyphs and marks run in parallel, with index i meaning the same answer in each.
 */
#include "features/pages/home/widgets/beta_source_step.h"

#include "features/pages/home/widgets/paragraph_label.h"
#include "core/widgets/choice_surface.h"
#include "core/widgets/select_mark.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>

namespace kelvra {

namespace {
constexpr ui::TextStyle kSourceTitle{22, ui::FontWeight::ExtraBold, -0.3, 1.25};
constexpr ui::TextStyle kSourceLead{14, ui::FontWeight::Regular, 0, 1.45};
constexpr ui::TextStyle kSourceLabel{14, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kError{13, ui::FontWeight::Regular};
constexpr int kAnswerGap = ui::space::Px10;
constexpr int kAfterLead = ui::space::Px20;
constexpr int kSourceAfterTitle = ui::space::Px8;
constexpr int kBeforeError = ui::space::Gap;
constexpr QMargins kAnswerInset{ui::space::Px14, 13, ui::space::Px14, 13};
constexpr qreal kAnswerRadius = ui::radius::Card;
constexpr qreal kSourceGlyph = 18;
constexpr qreal kSourceMark = ui::space::Px20;

//  Title (22, 800)                       ┐
//  8                                     │ the answers flow in rows, 10 apart both ways,
//  Lead (14, body)                       │ each (width − (columns − 1) × 10) / columns wide
//  20                                    │
//  ┌ ◆ 12 Label ............ ○ ┐ 10 ┌ … ┐
//  10
//  …
//  12 + error line (13, red) when failed ┘
} // namespace

// The column count is raised to at least 1 because answerWidth divides by it and place takes a
// remainder with it.
BetaSourceStep::BetaSourceStep(int columns, QWidget *parent)
    : QWidget(parent),
      m_columns(std::max(1, columns)),
      m_title(new ParagraphLabel(QStringLiteral("Por onde você conheceu o Kelvra?"), kSourceTitle, ui::color::TextPrimary, this)),
      m_lead(new ParagraphLabel(QStringLiteral("Leva um toque e ajuda a gente a chegar em mais estudantes."), kSourceLead,
                                ui::color::TextBody, this)),
      m_error(new ParagraphLabel(QStringLiteral("Não deu para enviar agora. Tente de novo ou pule."), kError,
                                 ui::color::Danger, this))
{
    m_error->hide();
    for (const AcquisitionSourceInfo &info : acquisitionSources()) {
        auto *content = new QWidget;
        auto *row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(ui::space::Gap);
        auto *glyph = new ui::IconGlyphView({info.glyph, kSourceGlyph, ui::color::TextBody});
        row->addWidget(glyph);
        row->addWidget(new ParagraphLabel(info.label, kSourceLabel, ui::color::TextPrimary), 1);
        auto *mark = new SelectMark(false, false, kSourceMark);
        row->addWidget(mark);
        auto *answer = new ChoiceSurface(content, kAnswerInset, kAnswerRadius, ui::color::Accent, this);
        answer->setAccessibleLabel(info.label);
        // The lambda outlives this pass of the loop, so it captures its own copy of the value
        // instead of the info reference.
        const AcquisitionSource source = info.source;
        connect(answer, &ChoiceSurface::tapped, this, [this, source] { Q_EMIT chosen(source); });
        m_answers << answer;
        m_glyphs << glyph;
        m_marks << mark;
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void BetaSourceStep::setSelected(std::optional<AcquisitionSource> source)
{
    for (int i = 0; i < m_answers.size(); ++i) {
        // The enum's number is compared with the list position, so acquisitionSources() has to
        // keep the enum's order, counting from 0: a source of value 2 marks the third answer. An
        // empty optional clears all the marks.
        const bool on = source && int(*source) == i;
        m_answers.at(i)->setSelected(on);
        m_marks.at(i)->setSelected(on);
        m_glyphs.at(i)->setColor(on ? ui::color::Gold.color() : ui::color::TextBody.color());
    }
}

void BetaSourceStep::setAnswersEnabled(bool enabled)
{
    for (ChoiceSurface *answer : std::as_const(m_answers))
        answer->setEnabled(enabled);
}

void BetaSourceStep::setFailed(bool failed)
{
    // isVisibleTo asks whether the line would show if this step were shown. isVisible would say
    // false for as long as the step itself is off screen, even with the line switched on.
    if (m_error->isVisibleTo(this) == failed)
        return;
    m_error->setVisible(failed);
    // The enclosing layout is told that the height changed, and the parts are placed at once,
    // since no resize event comes if the size stays the same.
    updateGeometry();
    place(width(), true);
}

bool BetaSourceStep::failedLineShown() const
{
    return m_error->isVisibleTo(this);
}

int BetaSourceStep::answerWidth(int width) const
{
    // With two columns and a gap of 10, a width of 500 gives (500 - 10) / 2 = 245. The division
    // drops any remainder, so 501 also gives 245 and leaves one pixel free at the right. A width
    // smaller than the gaps gives 0 rather than a negative size.
    return std::max(0, (width - (m_columns - 1) * kAnswerGap) / m_columns);
}

// Lays the parts out for width (moving them when apply) and returns the height used.
int BetaSourceStep::place(int width, bool apply) const
{
    int y = 0;
    const auto put = [&](QWidget *w, int x, int wWidth) {
        // Wrapping parts are asked for their height at the width they will get; the others use
        // their hint.
        const int h = w->hasHeightForWidth() ? w->heightForWidth(wWidth) : w->sizeHint().height();
        if (apply)
            w->setGeometry(x, y, wWidth, h);
        return h;
    };
    y += put(m_title, 0, width) + kSourceAfterTitle;
    y += put(m_lead, 0, width) + kAfterLead;
    const int cell = answerWidth(width);
    int rowHeight = 0;
    for (int i = 0; i < m_answers.size(); ++i) {
        const int column = i % m_columns;
        // The first cell of a new row closes the one before by adding its tallest cell and a gap.
        // With two columns this happens at i = 2, 4 and so on; the last row, full or not, is added
        // after the loop.
        if (column == 0 && i > 0) {
            y += rowHeight + kAnswerGap;
            rowHeight = 0;
        }
        rowHeight = std::max(rowHeight, put(m_answers.at(i), column * (cell + kAnswerGap), cell));
    }
    y += rowHeight;
    // A hidden error line takes neither its own height nor the gap above it.
    if (m_error->isVisibleTo(this)) {
        y += kBeforeError;
        y += put(m_error, 0, width);
    }
    return y;
}

int BetaSourceStep::heightForWidth(int width) const
{
    return place(width, false);
}

QSize BetaSourceStep::sizeHint() const
{
    // Narrower widths are measured as 320, because wrapping the texts into a sliver would report a
    // far too tall step.
    const int w = std::max(width(), 320);
    return {w, heightForWidth(w)};
}

void BetaSourceStep::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place(width(), true);
}

} // namespace kelvra

#include "moc_beta_source_step.cpp"
