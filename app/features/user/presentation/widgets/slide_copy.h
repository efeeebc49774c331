#pragma once
// A feature slide's copy, in its compact (phone) or wide (desktop) metrics: the tag
// pill, the title with its highlight, the body, the bullets, the facts strip and the
// note, each shown only when the slide has it. Start-aligned; a picture for the pointer.

#include "features/user/presentation/presentation_slide.h"

#include <QWidget>

namespace kelvra {

class SlideCopy : public QWidget {
    Q_OBJECT
public:
    SlideCopy(const PresentationSlide &slide, bool compact, QWidget *parent = nullptr);

    [[nodiscard]] bool compact() const { return m_compact; }

private:
    bool m_compact;
};

} // namespace kelvra
