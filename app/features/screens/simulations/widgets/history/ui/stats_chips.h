#pragma once
// The difference pill (sign, colour and arrow from a signed difference; `invert` when
// a lower value is better) and the plain label pill of the statistics kit.

#include <QColor>
#include <QString>
#include <QWidget>

namespace kelvra {

class StatsDeltaChip : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QString text;   // "+5 pontos", "−3s" (U+2212), "0 pontos"
        QColor color;
        char32_t icon;
    };
    [[nodiscard]] static Look lookOf(int delta, const QString &suffix, bool invert);

    StatsDeltaChip(int delta, QString suffix, bool invert = false, bool compact = false, QWidget *parent = nullptr);
    [[nodiscard]] const Look &look() const { return m_look; }

private:
    Look m_look;
};

class StatsChip : public QWidget {
    Q_OBJECT
public:
    StatsChip(const QString &label, QColor color, char32_t icon = 0, QWidget *parent = nullptr);
};

} // namespace kelvra
