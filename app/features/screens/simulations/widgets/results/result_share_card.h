#pragma once
// The story card of a result, 360 × 640 logical px (captured at three times that):
// gradient backdrop, a glow in the headline colour, the tilted logo watermark, then the
// header (logo, word-mark, "ENEM"/"SIMULADO" or the mode chip), the room title, the
// score ring, the headline, the medal, standing and XP pills, one dot per question (up
// to 60) and the footer with the web address and its QR code. No state, no actions.

#include "features/screens/simulations/models/simulation_result_model.h"
#include "features/screens/simulations/widgets/results/result_headline.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QUrl>
#include <QWidget>

namespace kelvra {

class KelvraQrCode;

class ResultShareCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 640;

    struct Pill {
        QString text;
        QColor colour;
        char32_t glyph = 0;
        QString pictureAsset{}; // the medal's picture instead of a glyph
        double border = 0.45;
    };

    ResultShareCard(const SimulationResultModel &result, QUrl webAddress, QWidget *parent = nullptr);

    // The pills in order: medal, standing, XP, each under its condition.
    [[nodiscard]] static QList<Pill> pills(const SimulationResultModel &result);
    // One colour per question 1..total (green, red, faint white); empty above 60.
    [[nodiscard]] static QList<QColor> dots(const SimulationResultModel &result);
    [[nodiscard]] static int dotSize(qint64 total);
    // "ENEM", "SIMULADO", or empty when the mode chip stands there.
    [[nodiscard]] static QString caption(const SimulationResultModel &result);

    [[nodiscard]] const ResultHeadline &headline() const { return m_headline; }
    [[nodiscard]] KelvraQrCode *qrCode() const { return m_qr; }
    [[nodiscard]] QString addressText() const;
    // Where the ring, the pills and the dots were laid out (card coordinates).
    [[nodiscard]] QRectF ringBox() const { return m_ringBox; }
    [[nodiscard]] QList<QRectF> pillBoxes() const { return m_pillBoxes; }
    [[nodiscard]] QList<QRectF> dotBoxes() const { return m_dotBoxes; }

    [[nodiscard]] QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void layOut();

    SimulationResultModel m_result;
    QUrl m_address;
    ResultHeadline m_headline;
    QList<Pill> m_pills;
    QList<QColor> m_dots;
    KelvraQrCode *m_qr = nullptr;
    QWidget *m_modeChip = nullptr;
    QRectF m_titleBox;
    QRectF m_ringBox;
    QRectF m_headlineBox;
    QList<QRectF> m_pillBoxes;
    QList<QRectF> m_dotBoxes;
};

} // namespace kelvra
