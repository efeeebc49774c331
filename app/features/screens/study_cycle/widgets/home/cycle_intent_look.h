/*
 * Maps a block's intent to one icon and one colour, so that callers showing the same intent agree
 * on both.
 */
#pragma once
// A block's intent as the cycle's cards show it: its icon and its colour.

#include "core/models/study_block.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_glyphs.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"

namespace kelvra::cyclehome {

struct IntentLook {
    char32_t icon;
    ui::Rgba color;
};

[[nodiscard]] inline IntentLook intentLook(BlockIntent intent)
{
    // There is no default label, which lets a compiler with switch warnings on report an
    // enumerator that has no case.
    switch (intent) {
    case BlockIntent::teoria: return {glyph::BookOpen, Blue};
    case BlockIntent::questoes: return {glyph::PenLine, Purple};
    case BlockIntent::revisao: return {glyph::Repeat, Gold};
    case BlockIntent::correcao: return {glyph::Eraser, Orange};
    case BlockIntent::resumo: return {glyph::NotebookPen, Lilac};
    case BlockIntent::simulado: return {glyph::ClipboardCheck, Green};
    }
    // Reached only by a value outside the cases above, which then looks like teoria.
    return {glyph::BookOpen, Blue};
}

} // namespace kelvra::cyclehome
