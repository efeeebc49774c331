#pragma once
// The closing sentence of an analysis block, in one of three tones (attention orange,
// good green, neutral blue), with an optional detail line; and the note that topic sums
// may pass the question total.

#include <QColor>
#include <QWidget>
#include <optional>

namespace kelvra {

class StatsTakeaway : public QWidget {
    Q_OBJECT
public:
    StatsTakeaway(const QString &text, char32_t icon, QColor color, std::optional<QString> detail = std::nullopt,
                  QWidget *parent = nullptr);

    [[nodiscard]] static StatsTakeaway *attention(const QString &text, std::optional<QString> detail = std::nullopt);
    [[nodiscard]] static StatsTakeaway *good(const QString &text, std::optional<QString> detail = std::nullopt);
    [[nodiscard]] static StatsTakeaway *neutral(const QString &text, std::optional<QString> detail = std::nullopt);

    [[nodiscard]] const QColor &color() const { return m_color; }
    [[nodiscard]] char32_t icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    char32_t m_icon;
};

class StatsSampleNote : public QWidget {
    Q_OBJECT
public:
    static inline const QString kText = QStringLiteral(
        "Uma questão pode ter vários assuntos, então as somas passam do total de questões. É recorte, não divisão.");
    explicit StatsSampleNote(QWidget *parent = nullptr);
};

} // namespace kelvra
