#pragma once
// The mark at the end of an alternative: a check for the correct one, a cross for a wrong
// choice, a filled radio dot for the selection before confirming.

#include <QColor>
#include <QWidget>
#include <optional>

namespace kelvra {

enum class AlternativeFeedback;

class AlternativeMark : public QWidget {
    Q_OBJECT
public:
    struct Glyph {
        char32_t codePoint;
        QColor color;
    };
    // The radio dot only when withSelection (the simple rows show none).
    [[nodiscard]] static std::optional<Glyph> forState(AlternativeFeedback feedback, bool selected, const QColor &color,
                                                       bool withSelection = true);

    explicit AlternativeMark(Glyph glyph, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

    static constexpr int kSide = 22;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Glyph m_glyph;
};

} // namespace kelvra
