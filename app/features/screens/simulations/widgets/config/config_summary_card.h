#pragma once
// The last item of the configuration form: a bordered card with a small green check and
// the configuration's summary line, grey, wrapping as needed. While the start button is
// off the card says why instead, under a warning mark, so it never promises what will
// not start.

#include <QWidget>
#include <optional>

class QLabel;

namespace kelvra {

class SimulationRoomConfig;

class ConfigSummaryCard : public QWidget {
    Q_OBJECT
public:
    explicit ConfigSummaryCard(QWidget *parent = nullptr);
    void setConfig(const SimulationRoomConfig &config, const std::optional<QString> &blocked = std::nullopt);
    [[nodiscard]] QString text() const;
    [[nodiscard]] bool blocked() const { return m_blocked; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_icon = nullptr;
    QLabel *m_text = nullptr;
    bool m_blocked = false;
};

} // namespace kelvra
