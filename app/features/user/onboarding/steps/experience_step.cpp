/*
 * Builds both forms of the level choice up front from one option list and shows one of them at a
 * time. A tap on either form only sends the option's key to the controller. The marks and the note
 * are drawn in refresh() from the controller's answers, so the two forms agree and a change of
 * width keeps the choice.
 */
#include "features/user/onboarding/steps/experience_step.h"

#include "features/user/onboarding/onboarding_controller.h"
#include "core/models/onboarding_options.h"
#include "features/user/onboarding/steps/experience_podium.h"
#include "features/user/onboarding/steps/experience_rung.h"
#include "features/user/onboarding/steps/step_note_slot.h"
#include "features/user/onboarding/steps/step_texts.h"
#include "features/user/onboarding/widgets/step_header.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kExperienceGap = ui::space::Px10;
constexpr int kExperienceNoteGap = 18;
constexpr int kExperienceHeaderGap = ui::space::Px24;
} // namespace

ExperienceStep::ExperienceStep(OnboardingController *controller, QWidget *parent)
    : StepPage(controller, parent), m_podiumRow(new QWidget), m_rungColumn(new QWidget), m_note(new StepNoteSlot)
{
    column()->addWidget(new StepHeader(QStringLiteral("Seu nível"), QStringLiteral("Em que degrau você está?"),
                                       QStringLiteral("Sem resposta certa. Serve para calibrar o nível das questões logo de cara.")));
    column()->addSpacing(kExperienceHeaderGap);

    auto *podiums = new QHBoxLayout(m_podiumRow);
    podiums->setContentsMargins(0, 0, 0, 0);
    podiums->setSpacing(kExperienceGap);
    auto *rungs = new QVBoxLayout(m_rungColumn);
    rungs->setContentsMargins(0, 0, 0, 0);
    rungs->setSpacing(kExperienceGap);
    const QList<OnboardingOption> &options = OnboardingOptions::experience();
    // Index i stands for the same option in both lists and is handed to each widget as its
    // position.
    for (int i = 0; i < options.size(); ++i) {
        const QString key = options[i].key;
        auto *podium = new ExperiencePodium(options[i], i);
        podiums->addWidget(podium, 1, Qt::AlignBottom); // standing on one base line
        m_podiums.append(podium);
        auto *rung = new ExperienceRung(options[i], i);
        rungs->addWidget(rung);
        m_rungs.append(rung);
        // The key is captured by value because it lives only for this turn of the loop, while taps
        // come much later.
        connect(podium, &ChoiceSurface::tapped, this, [this, key] { this->controller()->setExperience(key); });
        connect(rung, &ChoiceSurface::tapped, this, [this, key] { this->controller()->setExperience(key); });
    }
    column()->addWidget(m_podiumRow);
    column()->addWidget(m_rungColumn);
    column()->addSpacing(kExperienceNoteGap);
    column()->addWidget(m_note);
    // Last, since the first refresh walks the lists filled above.
    start();
}

void ExperienceStep::arrange(bool wide)
{
    m_podiumRow->setVisible(wide);
    m_rungColumn->setVisible(!wide);
}

void ExperienceStep::refresh()
{
    const std::optional<QString> &chosen = controller()->data().experience;
    // The hidden form is marked too, so arrange() needs to switch nothing but visibility. With no
    // answer yet the empty optional equals no key and every mark is cleared.
    for (ExperiencePodium *podium : m_podiums)
        podium->setMarked(chosen == podium->key());
    for (ExperienceRung *rung : m_rungs)
        rung->setMarked(chosen == rung->key());
    const auto option = OnboardingOptions::find(OnboardingOptions::experience(), chosen);
    // Without a matching option the icon is 0, while the note and its colour are still looked up
    // from the raw answer.
    m_note->showNote(option ? option->icon : 0, experienceNote(chosen), experienceTierColor(chosen));
}

} // namespace kelvra

#include "moc_experience_step.cpp"
