/*
 * Fills the real player card with fixed sample data and hands it to the scaling base class, with
 * the card's own width as the reference.
 */
#include "features/user/presentation/stages/card_stage.h"

#include "core/services/pdf/models/pdf_web_address.h"
#include "features/user/presentation/stages/sample_student.h"
#include "core/widgets/player_card/player_card_widget.h"

namespace kelvra {

CardStage::CardStage(QWidget *parent)
    : ui::ScaledWidgetGroup(new PlayerCardWidget(sampleCard(), PdfWebAddress::fromBuild().httpsUrl),
                            PlayerCardWidget::kSize.width(), {}, parent)
{
}

PlayerCardData CardStage::sampleCard()
{
    // Level and XP are shown as they stand; nothing is derived from either.
    PlayerCardData d;
    d.userId = QStringLiteral("kelvra-demo");
    d.name = QString::fromUtf8(sample_student::kName);
    d.username = QString::fromUtf8(sample_student::kUsername);
    d.avatarConfig = Json::object();
    d.level = 30;
    d.xp = 24800;
    d.currentStreak = 19;
    // Keep this at or above currentStreak, and the unlocked achievements at or below their total,
    // or the card contradicts itself.
    d.longestStreak = 24;
    d.accuracy = 78;
    d.questionsAnswered = 1240;
    d.daysSinceJoin = 210;
    d.stateCode = QStringLiteral("PE");
    d.stateName = QStringLiteral("Pernambuco");
    d.stateXpRank = 4;
    d.tier = LeagueTier::diamante;
    d.achievementsUnlocked = 41;
    d.achievementsTotal = 100;
    return d;
}

PlayerCardWidget *CardStage::card() const
{
    // The cast is unchecked: it holds because the constructor passes a PlayerCardWidget as the
    // content.
    return static_cast<PlayerCardWidget *>(content());
}

} // namespace kelvra

#include "moc_card_stage.cpp"
