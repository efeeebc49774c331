#pragma once
// The last item of the configuration form: a bordered card with a small green check and
// the configuration's summary line, grey, wrapping as needed.

#include <QWidget>

class QLabel;

namespace kelvra {

class SimulationRoomConfig;

class ConfigSummaryCard : public QWidget {
    Q_OBJECT
public:
    explicit ConfigSummaryCard(QWidget *parent = nullptr);
    void setConfig(const SimulationRoomConfig &config);
    [[nodiscard]] QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_text = nullptr;
};

} // namespace kelvra
