#pragma once
// The nine slides of the product presentation: eight that each present one feature
// beside its stage, and the closing slide with the ways into the app. Built once per
// run, shared by every controller, never changed.

#include "platform/ui/tokens.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelvra {

// Which illustration a slide shows; none belongs to the closing slide.
enum class SlideStage { phones, question, aiChat, cycle, room, focus, calendar, card, none };

// A big-number figure under a slide's copy.
struct PresentationFact {
    QString value; // "9.000+"
    QString label; // what it counts
};

struct PresentationSlide {
    std::optional<QString> tag;    // the feature's short name; absent on the first and closing slides
    std::optional<char32_t> icon;  // line-icon glyph of the tag pill; present exactly when tag is
    QString title;
    std::optional<QString> highlight; // a word of the title painted with the gold gradient
    QString body;
    QStringList bullets;
    std::optional<QString> note;
    QList<PresentationFact> facts;
    ui::Rgba accent;
    SlideStage stage = SlideStage::none;
    bool closing = false;
};

[[nodiscard]] const QList<PresentationSlide> &presentationSlides();

} // namespace kelvra
