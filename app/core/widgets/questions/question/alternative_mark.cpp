/*
 * Chooses the glyph for an alternative's state and paints it in a small fixed square. Callers ask
 * forState() first and build the widget only when it returns a glyph, so an idle alternative has
 * no mark and takes no room for one.
 */
#include "core/widgets/questions/question/alternative_mark.h"

#include "core/widgets/questions/question/alternative_look.h"
#include "platform/ui/icon_glyph.h"

#include <QPainter>

namespace kelvra {

std::optional<AlternativeMark::Glyph> AlternativeMark::forState(AlternativeFeedback feedback, bool selected,
                                                                const QColor &color, bool withSelection)
{
    // The verdict hides the selection mark: a selected alternative judged wrong shows the cross,
    // not the dot.
    switch (feedback) {
    case AlternativeFeedback::correct: return Glyph{alternative_glyph::Correct, color};
    case AlternativeFeedback::wrong: return Glyph{alternative_glyph::Wrong, color};
    case AlternativeFeedback::none: break;
    }
    if (selected && withSelection)
        return Glyph{alternative_glyph::Selected, color};
    return std::nullopt;
}

AlternativeMark::AlternativeMark(Glyph glyph, QWidget *parent) : QWidget(parent), m_glyph(std::move(glyph))
{
    setFixedSize(kSide, kSide);
    // Clicks on the mark fall through to the alternative under it, which handles the tap.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize AlternativeMark::sizeHint() const
{
    return {kSide, kSide};
}

void AlternativeMark::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    ui::IconGlyph{m_glyph.codePoint, qreal(kSide), m_glyph.color}.paint(p, rect());
}

} // namespace kelvra

#include "moc_alternative_mark.cpp"
