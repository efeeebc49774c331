/*
 * Builds the sample profiles from JSON texts, so they go through ProfileShowcase::fromJson() and
 * are not filled in field by field. Each text first gets its dates by string replacement, is then
 * parsed, and is listed with a title and a busy flag. Nothing is kept between calls, so each call
 * uses the current study day.
 */
#include "features/user/profile/widgets/header/showcase_hero_samples.h"

#include "core/utils/study_day.h"

namespace kelvra {

namespace {
// Showcase replies; %1 stands for today's study day and %2 for yesterday's, so the
// streaks read as alive.
constexpr const char *kSmpSampleOwn = R"({"found": true, "is_owner": true,
  "identity": {"user_id": "amostra-ana", "username": "ana.souza", "name": "Ana Souza",
    "bio": "Rumo ao ouro na OBMEP. Estudo todo dia depois da escola e aos sábados faço simulados.",
    "state": "São Paulo", "state_code": "SP", "avatar_config": {"style": "lorelei", "seed": "ana"},
    "level": 12, "xp": 3100, "followers": 8, "following": 5, "is_following": false,
    "cover_theme": "orbitas", "accent_color": "#29B6F6", "name_style": "gold", "name_speed": "normal",
    "frame": "cometa", "frame_tone": "gelo", "title": {"code": "liga"}},
  "streak": {"current": 6, "last_activity": "%1"},
  "rank": {"national": {"pos": 40, "of": 1000}, "state": {"code": "SP", "pos": 3, "of": 120}},
  "olympics": {"featured": [{"id": "o1", "short_name": "OBMEP", "name": "Olimpíada Brasileira de Matemática", "slug": "obmep"},
                            {"id": "o2", "short_name": "OBF", "name": "Olimpíada Brasileira de Física", "slug": "obf"}]}})";

// The last activity is yesterday here, against today in the sample above. Level 31 ends at 25 * 31
// * 31 = 24025 XP, so 23100 leaves 925 in HeroLevelLine::remainingText().
constexpr const char *kSmpSampleVisitor = R"({"found": true, "is_owner": false,
  "identity": {"user_id": "amostra-bruno", "username": "bruno.lima", "name": "Bruno Lima",
    "bio": "Química e física. Bora pra OBQ!", "state": "Pernambuco", "state_code": "PE",
    "avatar_config": {"style": "openPeeps", "seed": "bruno"},
    "level": 31, "xp": 23100, "followers": 1, "following": 12, "is_following": false,
    "cover_theme": "hexagonos", "accent_color": "#4CAF50", "frame": "aurora",
    "title": {"code": "mestre_foco", "label": "Mestre do foco", "tier": 3}},
  "streak": {"current": 3, "last_activity": "%2"},
  "rank": {"national": {"pos": 4, "of": 900}},
  "olympics": {"featured": [{"id": "o3", "short_name": "OBQ", "name": "Olimpíada Brasileira de Química", "slug": "obq"}]}})";

// Name, bio, state, title, streak, rank, avatar and accent are absent here, not empty, so the
// parser meets missing keys.
constexpr const char *kSmpSampleNoName = R"({"found": true, "is_owner": false,
  "identity": {"user_id": "amostra-caio", "username": "caio_2009", "level": 3, "xp": 150,
    "followers": 0, "following": 0, "is_following": true, "cover_theme": "malha", "frame": "laurel", "frame_tone": "magenta"},
  "olympics": {"featured": []}})";

// The XP is exactly 25 * 50 * 50, the edge at which remainingText() switches to the completed
// text. Bio and streak are left out.
constexpr const char *kSmpSampleNoBio = R"({"found": true, "is_owner": true,
  "identity": {"user_id": "amostra-dani", "username": "dani.r", "name": "Daniela Rocha", "state": "Bahia",
    "avatar_config": {"style": "tovik", "seed": "dani"},
    "level": 50, "xp": 62500, "followers": 120, "following": 80, "cover_theme": "ondas", "accent_color": "#FFA726",
    "frame": "liga", "title": {"code": "lendaria", "label": "Lenda das exatas"}},
  "rank": {"national": {"pos": 120, "of": 4000}},
  "olympics": {"featured": []}})";

ProfileShowcase sampleShowcase(const char *text)
{
    const QString today = StudyDay::iso(StudyDay::today());
    const QString yesterday = StudyDay::iso(StudyDay::today().addDays(-1));
    // The texts hold accented letters, so they must be read as UTF-8. A text without either mark
    // passes through unchanged.
    const QString filled = QString::fromUtf8(text).replace(QStringLiteral("%1"), today).replace(QStringLiteral("%2"), yesterday);
    const std::optional<Json> json = parseJson(filled.toUtf8());
    // Text that does not parse and JSON that fromJson() turns down both end as a default
    // ProfileShowcase, so a slip in a sample shows as an empty profile and raises no error.
    return json ? ProfileShowcase::fromJson(*json).value_or(ProfileShowcase{}) : ProfileShowcase{};
}
} // namespace

QList<ShowcaseHeroSample> showcaseHeroSamples()
{
    QList<ShowcaseHeroSample> samples;
    samples.append({QStringLiteral("Meu perfil"), sampleShowcase(kSmpSampleOwn), false});
    samples.append({QStringLiteral("Outro estudante"), sampleShowcase(kSmpSampleVisitor), false});
    samples.append({QStringLiteral("Sem nome"), sampleShowcase(kSmpSampleNoName), false});
    samples.append({QStringLiteral("Sem bio"), sampleShowcase(kSmpSampleNoBio), false});
    // The second sample's reply again, with only title and followBusy changed.
    samples.append({QStringLiteral("Seguindo…"), sampleShowcase(kSmpSampleVisitor), true});
    return samples;
}

} // namespace kelvra
