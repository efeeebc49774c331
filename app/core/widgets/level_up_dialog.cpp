/*
 * Starts the level-up sound and shows the celebration card, and derives the dialog's texts from
 * the old level, the new level and the XP. The text functions are free of state, and LevelUpBody
 * calls them while it is being built.
 */
#include "core/widgets/level_up_dialog.h"

#include "core/utils/audio_helper.h"
#include "core/widgets/celebration_dialog_card.h"
#include "core/widgets/level_up_body.h"
#include "platform/async/async.h"

#include <QPointer>
#include <QWidget>

namespace kelvra {

namespace {
constexpr qint64 kThousand = 1000;

QCoro::Task<> playLevelUpSound()
{
    co_await AudioHelper::init();
    co_await AudioHelper::play(QStringLiteral("levelUp"));
}
} // namespace

QCoro::Task<> LevelUpDialog::show(QWidget *context, LevelUpInfo info)
{
    // Not awaited, so the dialog doesn't wait for the audio; it also comes before the context
    // check, so the sound is requested even without a widget.
    fireAndForget(playLevelUpSound(), "AudioHelper.play levelUp");
    if (!context)
        co_return;
    co_await CelebrationDialogCard::show(context, new LevelUpBody(info));
}

QString LevelUpDialog::title(const LevelUpInfo &info)
{
    return info.newLevel - info.oldLevel <= 1 ? QStringLiteral("SUBIU DE NÍVEL!") : QStringLiteral("MÚLTIPLOS NÍVEIS!");
}

QString LevelUpDialog::message(const LevelUpInfo &info)
{
    // Tested first, so a jump of several levels gets this text whatever the new level is. The
    // limits below rise, and the first match wins: level 12 passes 5 and 10 and stops at 20.
    if (info.isMultiLevelUp())
        return QStringLiteral("Você avançou %1 níveis de uma vez!\nIsso é dedicação de verdade.")
            .arg(info.newLevel - info.oldLevel);
    if (info.newLevel < 5)
        return QStringLiteral("Você está dando os primeiros passos!\nCada questão te deixa mais forte.");
    if (info.newLevel < 10)
        return QStringLiteral("Seu conhecimento está crescendo rápido.\nConsistência é o segredo do campeão.");
    if (info.newLevel < 20)
        return QStringLiteral("Meio caminho andado!\nSua dedicação é inspiradora.");
    if (info.newLevel < 40)
        return QStringLiteral("Você é um estudante de elite.\nOs pódios olímpicos te aguardam!");
    return QStringLiteral("Lendário! Poucos chegam tão alto.\nVocê é uma máquina de aprender.");
}

QString LevelUpDialog::xpText(qint64 xp)
{
    // 999 gives "999 XP total" and 12345 gives "12.3K XP total". There is no larger unit, so
    // 999999 becomes "1000.0K XP total".
    if (xp < kThousand)
        return QStringLiteral("%1 XP total").arg(xp);
    // One decimal, rounded as printf rounds, with a decimal point whatever the locale.
    return QStringLiteral("%1K XP total").arg(QString::number(double(xp) / double(kThousand), 'f', 1));
}

bool LevelUpDialog::showsAiBanner(const LevelUpInfo &info)
{
    // True only for the rise that crosses the unlock level, also when it jumps past it; starting
    // at or above that level gives false.
    return info.oldLevel < kAiUnlockLevel && info.newLevel >= kAiUnlockLevel;
}

} // namespace kelvra
