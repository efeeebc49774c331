#pragma once
// A pill of the result blocks: an icon (a glyph, or a packed picture) and one line of
// text. Emphasised chips are tinted in their colour (16 % fill, 50 % border, bold text
// in the colour); plain ones are faint (8 %, 22 %) with white text. A tooltip, when
// given, opens on hover or a long press.

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>

namespace kelvra {

struct ResultChipSpec {
    char32_t glyph = 0;
    QString pictureAsset{}; // drawn instead of the glyph when set
    QString text;
    QColor colour;
    bool emphasised = false;
    std::optional<QColor> textColour{}; // unset: the colour when emphasised, else white
    std::optional<QString> tooltip{};
};

class ResultChip : public QWidget {
    Q_OBJECT
public:
    explicit ResultChip(ResultChipSpec spec, QWidget *parent = nullptr);

    // The medal chip: the medal's picture and name, with the medal's tooltip.
    [[nodiscard]] static ResultChip *medal(const QString &medal, QWidget *parent = nullptr);

    [[nodiscard]] const ResultChipSpec &spec() const { return m_spec; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ResultChipSpec m_spec;
};

} // namespace kelvra
