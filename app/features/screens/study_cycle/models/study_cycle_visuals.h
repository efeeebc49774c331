#pragma once
// The static visuals of groups: the default colour and the ordered table of group icons.
// A group names its icon; the name resolves to a glyph of the packed line-icon font. The
// first kPickerIconCount names are the ones the group form offers; the rest resolve all the
// same. Each entry keeps the glyph's name in the font beside its code point, so the glyph
// test can check the table against the font's own index.

#include <QList>
#include <QString>
#include <QStringView>
#include <array>

namespace kelvra {

struct StudyCycleIcon {
    const char *name;      // as groups store it ("bookMarked")
    const char *fontGlyph; // the glyph's name in the icon font ("book-marked")
    char32_t codePoint;
};

class StudyCycleVisuals {
public:
    static constexpr char defaultColor[] = "#8B45A3";
    static constexpr int kPickerIconCount = 24;

    // All 44 icons, the picker's first.
    [[nodiscard]] static const std::array<StudyCycleIcon, 44> &icons();
    [[nodiscard]] static QList<StudyCycleIcon> pickerIcons();
    // The icon of exactly that name (case counts); "target" for any other.
    [[nodiscard]] static const StudyCycleIcon &iconFor(const QString &name);
};

} // namespace kelvra
