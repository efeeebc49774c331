#pragma once
// The heading above a section of the cycle home: a grey icon, the title in small heavy
// letter-spaced grey capitals (callers pass them), then the subtitle on one line taking
// the remaining width (cut with an ellipsis) or an empty stretch, and the trailing element
// at the right end when there is one.

#include "core/utils/responsive.h"
#include "platform/ui/tokens.h"

#include <QColor>
#include <QWidget>
#include <optional>

namespace kelvra {

class CycleSectionTitle : public QWidget {
    Q_OBJECT
public:
    CycleSectionTitle(const Responsive &r, char32_t icon, const QString &title, const std::optional<QString> &subtitle = {},
                      QWidget *trailing = nullptr, QWidget *parent = nullptr);

    [[nodiscard]] QWidget *trailing() const { return m_trailing; }

private:
    QWidget *m_trailing;
};

// A text of the cycle cards: plain text (never markup), in one style and colour, cut
// with an ellipsis on its last allowed line (0: no limit); announced as static text.
[[nodiscard]] QWidget *cycleText(const Responsive &r, const QString &text, qreal px, ui::FontWeight weight, QColor color,
                                 int maxLines = 1, qreal letterSpacing = 0);

} // namespace kelvra
