// Renders the player card (400 × 640, ratio 2) for a student ranked in the country and in
// her state, the rank strip naming each board's period:   render_player_card [output folder]
// File: player-card.png. Runs offscreen unless QT_QPA_PLATFORM says otherwise.

#include "core/export/capture_boundary.h"
#include "core/export/story_capture_service.h"
#include "core/widgets/player_card/player_card_widget.h"
#include "platform/ui/fonts.h"
#include "platform/ui/motion.h"
#include "tests/support/test_paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>

using namespace kelvra;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::loadKitFonts(test::buildDataPath(u"fonts"));
    ui::Motion::setReduced(true); // the entrance shows its final frame at once
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    PlayerCardData d;
    d.userId = QStringLiteral("render");
    d.name = QStringLiteral("Helena Duarte");
    d.username = QStringLiteral("helena.d");
    d.level = 34;
    d.xp = 27500;
    d.tier = LeagueTier::diamante;
    d.accuracy = 84.2;
    d.questionsAnswered = 2310;
    d.currentStreak = 27;
    d.nationalXpRank = 58;
    d.stateName = QStringLiteral("Rio Grande do Norte");
    d.stateCode = QStringLiteral("RN");
    d.stateXpRank = 3;
    d.achievementsTotal = 48;
    d.achievementsUnlocked = 30;
    CaptureBoundary boundary(new PlayerCardWidget(d, QStringLiteral("https://kelvra.com.br")), QSizeF(400, 640));
    const QImage image = StoryCaptureService::renderImage(&boundary, 2);
    QFile out(QDir(folder).filePath(QStringLiteral("player-card.png")));
    if (!out.open(QIODevice::WriteOnly) || out.write(StoryCaptureService::encodePng(image)) < 0)
        return 1;
    return 0;
}
