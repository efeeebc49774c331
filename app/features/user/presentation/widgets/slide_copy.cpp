/*
 * Builds a slide's text column once, in the constructor, from top to bottom. The compact flag
 * picks one set of metrics, which supplies the sizes and gaps, and each optional part is added
 * together with its own gap, so a missing part leaves no hole. Later changes to the slide are not
 * picked up.
 */
#include "features/user/presentation/widgets/slide_copy.h"

#include "features/user/presentation/stages/stage_text.h"
#include "features/user/presentation/widgets/slide_copy_metrics.h"
#include "features/user/presentation/widgets/slide_copy_parts.h"
#include "features/user/presentation/widgets/slide_title.h"

#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kCopyBodyLineHeight = 1.55;
constexpr qreal kCopyNoteLineHeight = 1.45;
} // namespace

SlideCopy::SlideCopy(const PresentationSlide &slide, bool compact, QWidget *parent) : QWidget(parent), m_compact(compact)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const SlideCopyMetrics m = SlideCopyMetrics::of(compact);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (slide.tag) {
        // Left alignment keeps the pill at its own width; the parts added without an alignment
        // fill the column.
        column->addWidget(new copy_part::Tag(*slide.tag, slide.icon, slide.accent), 0, Qt::AlignLeft);
        column->addSpacing(m.tagGap);
    }
    column->addWidget(new SlideTitle(slide.title, slide.highlight, m.titleSize, Qt::AlignLeft));
    column->addSpacing(m.titleGap);
    column->addWidget(new StageText(slide.body, {m.bodySize, ui::FontWeight::Regular, 0, kCopyBodyLineHeight},
                                    ui::color::TextBody));
    if (!slide.bullets.isEmpty()) {
        column->addSpacing(m.bulletsGap);
        for (const QString &bullet : slide.bullets) {
            column->addWidget(new copy_part::Bullet(bullet, m.bulletSize, m.checkDrop));
            // The space follows the last bullet too, so facts after bullets sit 6 + 16 = 22 px
            // below in the compact set and 9 + 28 = 37 px in the wide one.
            column->addSpacing(m.bulletSpace);
        }
    }
    if (!slide.facts.isEmpty()) {
        column->addSpacing(m.factsGap);
        column->addWidget(new copy_part::Facts(slide.facts, m.factValueSize, m.factLabelSize, m.factsTop, m.factSpacing));
    }
    if (slide.note) {
        column->addSpacing(m.noteGap);
        column->addWidget(new StageText(*slide.note, {m.noteSize, ui::FontWeight::Regular, 0, kCopyNoteLineHeight},
                                        ui::color::TextBody));
    }
}

} // namespace kelvra

#include "moc_slide_copy.cpp"
