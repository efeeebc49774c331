/*
 * Keeps one constant table of group icons and answers lookups from it. The table has static
 * storage, so the references handed out stay valid for the whole run, while the picker gets a list
 * of copies. Order carries meaning: the first entry doubles as the fallback, and the picker takes
 * a leading slice.
 */
#include "features/screens/study_cycle/models/study_cycle_visuals.h"

namespace kelvra {

namespace {

// Code points of the pinned lucide-static font (font/info.json).
constexpr std::array<StudyCycleIcon, 44> kGroupIcons{{
    {"target", "target", 0xE180},
    {"flame", "flame", 0xE0D2},
    {"atom", "atom", 0xE3D7},
    {"sigma", "sigma", 0xE201},
    {"flask", "flask-conical", 0xE0D5},
    {"dna", "dna", 0xE393},
    {"globe", "globe", 0xE0E8},
    {"book", "book", 0xE05E},
    {"code", "code", 0xE093},
    {"cpu", "cpu", 0xE0A9},
    {"brain", "brain", 0xE3C6},
    {"compass", "compass", 0xE09B},
    {"rocket", "rocket", 0xE286},
    {"trophy", "trophy", 0xE373},
    {"graduation", "graduation-cap", 0xE234},
    {"pen", "pen", 0xE12F},
    {"calculator", "calculator", 0xE1BC},
    {"landmark", "landmark", 0xE23A},
    {"microscope", "microscope", 0xE2E4},
    {"telescope", "telescope", 0xE5C5},
    {"stethoscope", "stethoscope", 0xE2F1},
    {"languages", "languages", 0xE0FE},
    {"scale", "scale", 0xE212},
    {"lightbulb", "lightbulb", 0xE1C2},
    // Resolved, not offered.
    {"pill", "pill", 0xE3BD},
    {"leaf", "leaf", 0xE2DE},
    {"mountain", "mountain", 0xE231},
    {"map", "map", 0xE110},
    {"clock", "clock", 0xE087},
    {"zap", "zap", 0xE1B4},
    {"star", "star", 0xE176},
    {"scroll", "scroll", 0xE2ED},
    {"hammer", "hammer", 0xE0EC},
    {"cog", "cog", 0xE30B},
    {"calendar", "calendar", 0xE063},
    {"shield", "shield", 0xE158},
    {"gem", "gem", 0xE242},
    {"puzzle", "puzzle", 0xE29C},
    {"library", "library", 0xE100},
    {"bookMarked", "book-marked", 0xE3F1},
    {"music", "music", 0xE122},
    {"palette", "palette", 0xE1DD},
    {"heart", "heart", 0xE0F2},
    {"layers", "layers", 0xE529},
}};

} // namespace

const std::array<StudyCycleIcon, 44> &StudyCycleVisuals::icons()
{
    return kGroupIcons;
}

QList<StudyCycleIcon> StudyCycleVisuals::pickerIcons()
{
    // The end of the range is exclusive, so a count of 24 copies indexes 0 to 23, "target" through
    // "lightbulb". An icon added to the offered block must raise kPickerIconCount too, or
    // "lightbulb" slides out of the picker.
    return {kGroupIcons.begin(), kGroupIcons.begin() + kPickerIconCount};
}

const StudyCycleIcon &StudyCycleVisuals::iconFor(const QString &name)
{
    // Compares the stored name, not the font's: "flask" is found, but "flask-conical" runs through
    // the table and ends at the fallback.
    for (const StudyCycleIcon &icon : kGroupIcons)
        if (name == QLatin1String(icon.name))
            return icon;
    return kGroupIcons.front();
}

} // namespace kelvra
