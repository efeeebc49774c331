#pragma once
// The first-steps card of the owner's empty profile: an accent-tinted surface with the
// eyebrow, the title and three steps (icon tile, line, caption). Nothing in it is tappable.
//
//   COMECE POR AQUI
//   Três passos e a sua vitrine ganha vida
//   [ic] Responda uma questão / caption
//   [ic] Rode 25 minutos / caption
//   [ic] Volte amanhã / caption

#include "features/user/profile/widgets/profile_surface.h"

namespace kelvra {

struct EmptyPathStep {
    char32_t icon;
    QString line;
    QString caption;
};

class ProfileEmptyPath : public ProfileSurface {
    Q_OBJECT
public:
    explicit ProfileEmptyPath(const QColor &accent, QWidget *parent = nullptr);
    [[nodiscard]] static const QList<EmptyPathStep> &steps();
};

} // namespace kelvra
