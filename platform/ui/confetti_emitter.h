#pragma once
// A confetti burst: while a burst lasts, emissions of paper pieces blast from a point in
// every direction (or about one direction), then fall under gravity, tumbling, until they
// leave the area. The
// emitter covers its area and ignores the pointer. Under reduced motion play() throws
// nothing, and turning reduced motion on clears the air.

#include "platform/ui/animation.h"

#include <QColor>
#include <QPointF>
#include <QRandomGenerator>
#include <QSizeF>
#include <QWidget>
#include <chrono>
#include <optional>
#include <vector>

namespace kelvra::ui {

struct ConfettiSpec {
    std::chrono::milliseconds burstDuration{900};
    double emissionFrequency = 0.02;  // chance, each frame of the burst, of one more emission
    int particlesPerEmission = 10;
    double minBlastForce = 5;         // start speed, in pixels per frame (60 a second)
    double maxBlastForce = 20;
    double gravity = 0.1;             // pull, in pixels per frame per frame
    double drag = 0.04;               // share of the speed lost each frame
    // Radians (0 to the right, pi/2 straight down); none blasts in every direction.
    std::optional<double> blastDirection{};
    // No new emission on a frame that came late (the pieces in the air still move).
    bool pauseEmissionWhenSlow = false;
    QSizeF minimumSize{20, 10};
    QSizeF maximumSize{30, 15};
    std::vector<QColor> colors{};
    QPointF origin{0.5, 0};           // fraction of the area: top centre by default
};

class ConfettiEmitter : public QWidget {
    Q_OBJECT
public:
    explicit ConfettiEmitter(ConfettiSpec spec, QWidget *parent = nullptr);

    // Starts a burst (a new one replaces the running burst; pieces in the air stay).
    void play();
    // Ends the burst and clears every piece.
    void stop();
    [[nodiscard]] bool isPlaying() const { return m_ticker.animating(); }
    [[nodiscard]] bool isEmitting() const;
    [[nodiscard]] int particleCount() const { return int(m_particles.size()); }
    [[nodiscard]] int emissionCount() const { return m_emissions; }
    [[nodiscard]] const ConfettiSpec &spec() const { return m_spec; }
    // Tests and benchmarks: the same throws every time.
    void setSeed(quint32 seed) { m_random.seed(seed); }

    struct Particle {
        QPointF position;
        QPointF velocity;   // pixels per frame
        QSizeF size;
        QColor color;
        double angle = 0;   // radians
        double spin = 0;    // radians per frame
        double tumble = 0;  // phase of the flip about its long axis
    };
    [[nodiscard]] const std::vector<Particle> &particles() const { return m_particles; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void step();
    void emitOnce(QPointF origin);

    ConfettiSpec m_spec;
    ValueAnimation m_ticker{0};
    std::vector<Particle> m_particles;
    QRandomGenerator m_random{QRandomGenerator::securelySeeded()};
    qint64 m_startMs = 0;
    qint64 m_lastMs = 0;
    int m_emissions = 0;
};

} // namespace kelvra::ui
