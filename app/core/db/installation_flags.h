#pragma once
// Settings that belong to this installation, not to an account: a sign-out keeps them,
// so a permission question, the update prompt limits and the guided tours are not asked
// again after every sign-out.

#include <QStringList>

namespace kelvra {

[[nodiscard]] inline QStringList installationWideSettingKeys()
{
    return {QStringLiteral("presentation_seen"),     QStringLiteral("notif_permission_requested_v1"),
            QStringLiteral("desktop_update_prompts"), QStringLiteral("ftour_questions_icons"),
            QStringLiteral("ftour_sim_submit"),       QStringLiteral("ftour_timer_icons"),
            QStringLiteral("ftour_cycle_intro"),      QStringLiteral("ftour_ai_sim_mode")};
}

} // namespace kelvra
