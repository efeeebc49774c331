#pragma once
// The medal of a result: the medal icon in gold, silver or bronze (grey for another key)
// with the tooltip "Medalha de ouro", "… prata", "… bronze". Nothing without a medal.

#include <QColor>
#include <QWidget>
#include <optional>

namespace kelvra {

class SimMedalBadge : public QWidget {
    Q_OBJECT
public:
    SimMedalBadge(std::optional<QString> medal, int iconSize, QWidget *parent = nullptr);

    [[nodiscard]] static QColor colorFor(const QString &medal);
    [[nodiscard]] static QString tooltipFor(const QString &medal);
    [[nodiscard]] bool hasMedal() const { return m_medal.has_value(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QString> m_medal;
};

} // namespace kelvra
